/*
 * Binds content field names to component members. A reader function per type fills the component,
 * and those for paths and path meshes then check for values that would make a later build throw,
 * reporting them under the field's name. A mesh creator's checks carry on after an error, so one
 * load can list several. Mesh files become assets through a separate registration, and mesh
 * filters and mesh creators refer to meshes by asset reference.
 */
#include "geometry/GeometryContent.h"

#include "engine/ContentError.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/FieldReader.h"
#include "engine/graphics/MeshFilter.h"
#include "geometry/PathCreator.h"
#include "geometry/PathMeshCreator.h"
#include "geometry/PathPositioner.h"

#include <array>
#include <span>
#include <stdexcept>

namespace {
using Murn::PathCreation::PathCreator;
using Murn::PathCreation::PathMeshCreator;
using Murn::PathCreation::PathPositioner;

constexpr std::array<eng::EnumName<PathMeshCreator::CreateType>, 2> kCreateTypes{{
    {"Fill", PathMeshCreator::CreateType::Fill},
    {"Stretch", PathMeshCreator::CreateType::Stretch},
}};

// The fields both path-following tools share, read through their common base so that the two
// entries accept the same names.
void ReadToolFields(Murn::PathCreation::PathSceneTool& tool, eng::FieldReader& r) {
    r.ComponentReference("pathCreator", tool.pathCreator);
    r.OptionalField("autoUpdate", tool.autoUpdate);
}
} // namespace

void RegisterGeometryComponents(eng::ComponentRegistry& registry) {
    registry.RegisterComponent<PathCreator>("PathCreator", [](PathCreator& c, eng::FieldReader& r) {
        r.Field("anchors", c.anchors);
        r.OptionalField("closed", c.closed);
        r.OptionalField("controlLength", c.controlLength);
        r.OptionalField("maxAngleError", c.sampling.maxAngleError);
        r.OptionalField("minVertexDistance", c.sampling.minVertexDistance);
        r.OptionalField("maxVertexDistance", c.sampling.maxVertexDistance);
        // Tested before sampling, with an immediate return, so too few anchors give one error and
        // not a second one from path().
        if (c.anchors.size() < 2) {
            r.AddError(r.Context("anchors").Error("a path needs at least two anchors, found " +
                                                  std::to_string(c.anchors.size())));
            return;
        }
        // Comes after all the fields above, since sampling uses them and the result stays cached
        // in the component. Only std::invalid_argument, which path() throws for unusable anchors,
        // becomes a content error here; other exceptions pass through.
        try {
            (void)c.path(); // sampled now: a path without length is reported with its file
        } catch (const std::invalid_argument& e) {
            r.AddError(r.Context("anchors").Error(e.what()));
        }
    });
    registry.RegisterComponent<eng::MeshFilter>("MeshFilter", [](eng::MeshFilter& c, eng::FieldReader& r) {
        eng::Mesh* shared = nullptr;
        r.AssetReference("mesh", shared);
        // Without a mesh the filter's own pointer is left untouched.
        if (shared) {
            c.mesh = std::make_shared<eng::Mesh>(*shared); // its own copy: builders write into it
        }
    });
    registry.RegisterComponent<PathMeshCreator>("PathMeshCreator", [](PathMeshCreator& c,
                                                                      eng::FieldReader& r) {
        ReadToolFields(c, r);
        // Must be read before the count check below, because a negative count is an error in Fill
        // mode alone.
        r.OptionalField("createType", c.createType,
                        std::span<const eng::EnumName<PathMeshCreator::CreateType>>(kCreateTypes));
        r.ComponentReference("meshFilter", c.meshFilter);
        eng::Mesh* source = nullptr;
        r.AssetReference("sourceMesh", source);
        c.sourceMesh = source;
        r.OptionalField("count", c.count);
        r.OptionalField("interval", c.interval);
        r.OptionalField("offset", c.offset);
        r.OptionalField("meshRotate", c.meshRotate);
        r.OptionalField("meshScale", c.meshScale);
        // The names are collected first and then combined as bits, so FlipX and FlipY can both be
        // set, while None adds no bit.
        std::vector<std::string> flags;
        r.OptionalField("uvType", flags);
        for (const std::string& flag : flags) {
            if (flag == "FlipX") {
                c.uvType |= PathMeshCreator::FlipX;
            } else if (flag == "FlipY") {
                c.uvType |= PathMeshCreator::FlipY;
            } else if (flag != "None") {
                r.AddError(
                    r.Context("uvType").Error("expected None, FlipX or FlipY, found \"" + flag + "\""));
            }
        }
        r.OptionalField("range", c.range);
        // Fill uses the count as its number of copy slots; Stretch lays one copy per path segment
        // and ignores it. The upper limit that follows is checked in both modes.
        if (c.createType == PathMeshCreator::CreateType::Fill && c.count < 0) {
            r.AddError(r.Context("count").Error("must not be negative, found " + std::to_string(c.count)));
        }
        if (c.count > PathMeshCreator::kMaxCount) {
            r.AddError(r.Context("count").Error("must be at most " +
                                                std::to_string(PathMeshCreator::kMaxCount) + ", found " +
                                                std::to_string(c.count)));
        }
        // A piece with no length along the path (a flat source mesh, a scale of 0) cannot be laid.
        if (source != nullptr && !(PathMeshCreator::PieceLength(*source, c.meshRotate, c.meshScale) > 0.0f)) {
            // Measured with the same rotation and scale as the build, which would throw for such a
            // piece; here the error names the field instead. A null source skips the test.
            r.AddError(r.Context("meshScale")
                           .Error("the source piece '" + source->name +
                                  "' has no length along z with this meshRotate and meshScale"));
        }
    });
    registry.RegisterComponent<PathPositioner>("PathPositioner", [](PathPositioner& c, eng::FieldReader& r) {
        ReadToolFields(c, r);
        r.OptionalField("offsetPosition", c.offsetPosition);
        r.OptionalField("distance", c.distance);
        r.OptionalField("inverse", c.inverse);
    });
    registry.AllowCopies<PathPositioner>("PathPositioner");
}

// The result of FromJson is dereferenced, so the reader returns a mesh by value. A
// std::runtime_error is rethrown as a ContentError that carries the file name; exceptions of other
// kinds pass unchanged.
void RegisterGeometryAssets(eng::ContentLibrary& library) {
    library.RegisterAssetType<eng::Mesh>("Mesh", [](const nlohmann::json& doc, const std::string& file) {
        try {
            return *eng::Mesh::FromJson(doc, file);
        } catch (const std::runtime_error& e) {
            throw eng::ContentError(file, "", "", e.what());
        }
    });
}
