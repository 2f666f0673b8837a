#include <gtest/gtest.h>

#include <optional>

#include "engine/agents/RayPerceptionSensor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

const std::vector<std::string> Tags = {"Untagged", "checkpoint"};
constexpr float Length = 250.0f;

// A sensor on a body at the origin facing +z, and at most one box in the scene.
struct SensorWorld {
    explicit SensorWorld(std::optional<std::string> tag, Vec3 boxCentre = Vec3(0, 0, 126))
        : world(testing::QuietSettings()) {
        GameObject& agent = world.CreateObject("agent");
        agent.AddComponent<BoxCollider>(Vec3(2, 1, 3));  // its own body: never seen
        agent.AddComponent<Rigidbody>().SetUseGravity(false);
        sensor = &agent.AddComponent<RayPerceptionSensor>();
        if (tag) {
            GameObject& box = world.CreateObject("box");
            box.SetTag(*tag);
            box.GetTransform().SetPosition(boxCentre);
            box.AddComponent<BoxCollider>(Vec3(20, 20, 1));
        }
    }
    std::vector<float> Read(std::vector<float> angles, float endOffset = 0.0f,
                            const std::vector<std::string>& tags = Tags) {
        VectorSensor out;
        sensor->Perceive(Length, angles, tags, 0.0f, endOffset, out);
        return std::vector<float>(out.Values().begin(), out.Values().end());
    }
    World world;
    RayPerceptionSensor* sensor = nullptr;
};

TEST(RayPerceptionSensor, SlotsForAMissEachDetectableTagAndAnother) {
    struct Case {
        std::optional<std::string> tag;
        std::vector<float> reading;
    };
    // The box's near face stands at z 125.5: the sphere of radius 0.5 travels 125 of 250 units.
    for (const Case& c : {Case{std::nullopt, {0, 0, 1, 0}}, Case{"checkpoint", {0, 1, 0, 0.5f}},
                          Case{"Untagged", {1, 0, 0, 0.5f}}, Case{"agent", {0, 0, 0, 0}}}) {
        SensorWorld scene(c.tag);
        std::vector<float> reading = scene.Read({90});
        ASSERT_EQ(reading.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(reading[i], c.reading[i], 1e-3f) << c.tag.value_or("nothing") << " slot " << i;
    }
}

TEST(RayPerceptionSensor, RaysGoInAngleOrderAndTheEndOffsetTilts) {
    // A box to the right-front: only the 60-degree ray (leaning right) meets it.
    SensorWorld right("checkpoint", Vec3(60, 0, 104));
    std::vector<float> fan = right.Read({60, 90, 120});
    ASSERT_EQ(fan.size(), 12u);
    EXPECT_EQ(fan[1], 1.0f) << "first ray: the checkpoint";
    EXPECT_EQ(fan[6], 1.0f) << "second ray: a miss";
    EXPECT_EQ(fan[10], 1.0f) << "third ray: a miss";

    // Ahead and 35 units up: the ray tilted by +70 over its reach meets it, the level one not.
    SensorWorld above("checkpoint", Vec3(0, 35, 126));
    EXPECT_EQ(above.Read({90}, 0.0f)[2], 1.0f);
    EXPECT_EQ(above.Read({90}, 70.0f)[1], 1.0f);
}

TEST(RayPerceptionSensor, EachReadingFollowsTheTagListItIsGiven) {
    SensorWorld scene("checkpoint");
    EXPECT_EQ(scene.Read({90}), (std::vector<float>{0, 1, 0, 0.5f}));
    EXPECT_EQ(scene.Read({90}, 0.0f, {"checkpoint", "Untagged"}), (std::vector<float>{1, 0, 0, 0.5f}));
    EXPECT_EQ(scene.Read({90}, 0.0f, {"gate"}), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(scene.Read({90}), (std::vector<float>{0, 1, 0, 0.5f}));
}

}  // namespace
}  // namespace starlane
