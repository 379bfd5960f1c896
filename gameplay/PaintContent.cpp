/*
 * Registers a reader that fills a Paint component from its content fields. Problems with the
 * shader or a brush name are collected in the reader rather than thrown, so one load can report
 * several of them.
 */
#include "gameplay/PaintContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "engine/ui/UITextures.h"
#include "gameplay/Paint.h"

namespace {

// Joins the names for the error text, as in "a, b"; the first gets no separator.
std::string KnownImages() {
    std::string known;
    for (const auto& n : eng::UITextures::BuiltInNames()) {
        known += (known.empty() ? "" : ", ") + n;
    }
    return known;
}

} // namespace

void RegisterPaintComponent(eng::ComponentRegistry& registry) {
    registry.RegisterComponent<Paint>("Paint", [](Paint& c, eng::FieldReader& r) {
        r.ComponentReference("targetMaterial", c.targetMaterial);
        r.ComponentReference("mainCam", c.mainCam);
        r.OptionalField("color", c.color);
        r.OptionalField("brushScale", c.brushScale);
        // "paintMaterial": {"shader": NAME}, a fragment shader of the renderer.
        if (const nlohmann::json* material = r.Raw("paintMaterial")) {
            const eng::FieldContext context = r.Context("paintMaterial");
            // Caught here so that the brushes below are still read.
            try {
                context.ExpectObject(*material, {"shader"});
                context.Member(*material, "shader", c.paintMaterial.shader);
            } catch (const eng::ContentError& e) {
                r.AddError(e);
            }
        }
        // "brushes": built-in image names, applied in this order.
        std::vector<std::string> names;
        r.OptionalField("brushes", names);
        for (const std::string& name : names) {
            const int id = eng::UITextures::Get().Find(name);
            if (id < 0) {
                r.AddError(r.Context("brushes").Error("no built-in image named \"" + name +
                                                      "\" (known: " + KnownImages() + ")"));
                // Names a, x, b with x unknown give the ids of a and b, in that order, and one
                // error.
                continue;
            }
            c.brushes.push_back(id);
        }
    });
}
