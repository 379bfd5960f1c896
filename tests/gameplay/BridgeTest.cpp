// The bridge's pieces: sunk when the bridge comes to life, raised by OpenBridge, each starting
// 0.05 s after the one before it and travelling for its own time from the moveTime range.
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "gameplay/BridgeController.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// A fifth of the 0.05 s piece delay, so neighbouring starts fall on different frames.
constexpr float kFrame = 0.01f;

class BridgeTest : public ::testing::Test {
protected:
    eng::Engine engine;
    BridgeController* bridge = nullptr;
    std::vector<eng::GameObject*> pieces;

    // Builds a bridge of count pieces, 2 units apart along z. The fixed seed makes the travel
    // times drawn from moveTime repeatable.
    void Build(int count) {
        eng::Random::Seed(3);
        eng::GameObject* root = engine.CreateGameObject("Bridge");
        // The root stays inactive until the pieces are listed, because enabling it starts the
        // sinking; a bridge enabled earlier would find an empty list and move nothing.
        root->SetActive(false);
        for (int i = 0; i < count; ++i) {
            eng::GameObject* piece = engine.CreateGameObject("Piece", &root->transform());
            piece->transform().SetLocalPosition({0.0f, 0.0f, 2.0f * static_cast<float>(i)});
            pieces.push_back(piece);
        }
        bridge = root->AddComponent<BridgeController>();
        for (eng::GameObject* p : pieces) {
            bridge->bridgePieces.emplace_back(p);
        }
        root->SetActive(true);
    }
    float Height(std::size_t i) const { return pieces[i]->transform().localPosition().y; }
    // Runs until every piece stands at `height`; returns for each piece the time it first moved
    // and the time it arrived, counted from now.
    void Follow(float height, std::vector<float>& moved, std::vector<float>& arrived) {
        std::vector<float> start;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            start.push_back(Height(i));
        }
        // -1 means not seen yet. A piece that never arrives keeps it, so its travel time comes out
        // negative and fails the range check.
        moved.assign(pieces.size(), -1.0f);
        arrived.assign(pieces.size(), -1.0f);
        // All 300 frames run, 3 s in total, even after the last arrival, so the pieces are at rest
        // when the next phase begins.
        for (int frame = 1; frame <= 300; ++frame) {
            engine.Frame(kFrame);
            const float t = static_cast<float>(frame) * kFrame;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (moved[i] < 0.0f && Height(i) != start[i]) {
                    moved[i] = t;
                }
                if (arrived[i] < 0.0f && std::abs(Height(i) - height) < 1e-5f) {
                    arrived[i] = t;
                }
            }
        }
    }
};

TEST_F(BridgeTest, PiecesSinkWhenEnabledAndRiseInTurnWhenOpened) {
    Build(20);
    std::vector<float> moved, arrived;
    Follow(BridgeController::kSunkHeight, moved, arrived);
    // The first pass checks the sinking already followed above. The second opens the bridge and
    // follows again at once, since times count from the call.
    for (float height : {BridgeController::kSunkHeight, BridgeController::kRaisedHeight}) {
        if (height == BridgeController::kRaisedHeight) {
            bridge->OpenBridge();
            Follow(height, moved, arrived);
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Piece 3, for example, is due at 0.15 s, and its first movement may be seen from
            // 0.135 to 0.165 s.
            const float delay = static_cast<float>(i) * BridgeController::kPieceDelay;
            EXPECT_NEAR(moved[i], delay, 1.5f * kFrame) << "piece " << i << " to " << height;
            // Measured from the planned start, not from the observed one; the frame of slack
            // covers arrivals noticed only at a frame's end.
            const float travel = arrived[i] - delay;
            EXPECT_GE(travel, bridge->moveTime.x - kFrame) << i;
            EXPECT_LE(travel, bridge->moveTime.y + kFrame) << i;
            EXPECT_FLOAT_EQ(Height(i), height);
        }
        EXPECT_NEAR(moved.back() - moved.front(), 0.95f, 1.5f * kFrame)
            << "the last of twenty starts 0.95 s after the first";
    }
    EXPECT_FLOAT_EQ(pieces[3]->transform().localPosition().z, 6.0f) << "only the height moves";
}

TEST_F(BridgeTest, OpeningWhileStillSinkingTakesOverTheMove) {
    Build(3);
    // After 0.05 s the last piece, due at 0.10 s, has not begun to sink. Its pending move must
    // give way as well, or it could pull the piece down after the rise.
    engine.Frame(0.05f);
    bridge->OpenBridge();
    for (int i = 0; i < 100; ++i) {
        engine.Frame(kFrame);
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_FLOAT_EQ(Height(i), BridgeController::kRaisedHeight) << i;
    }
}

TEST_F(BridgeTest, AnEmptyBridgeDoesNothing) {
    Build(0);
    bridge->OpenBridge();
    bridge->CloseBridge();
    // Counts tweens left by enabling, opening and closing alike.
    EXPECT_EQ(eng::TweenManager::Current()->ActiveCount(), 0);
}

TEST_F(BridgeTest, SortingOrdersThePiecesByWorldZ) {
    Build(4);
    // The z values are now 9, 2, 2 and 6. Pieces 1 and 2 tie and must keep their listed order, so
    // the sort has to be stable.
    pieces[0]->transform().SetLocalPosition({0.0f, 0.0f, 9.0f});
    pieces[2]->transform().SetLocalPosition({0.0f, 0.0f, 2.0f}); // the same z as piece 1
    bridge->SortPieces();
    std::vector<eng::GameObject*> order;
    // Only the bridge's own list is reordered; the fixture's pieces keep creation order and serve
    // as the reference.
    for (const auto& p : bridge->bridgePieces) {
        order.push_back(p.Get());
    }
    EXPECT_EQ(order, (std::vector<eng::GameObject*>{pieces[1], pieces[2], pieces[3], pieces[0]}));
}

} // namespace
