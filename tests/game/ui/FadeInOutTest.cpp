#include "game/ui/FadeInOut.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

struct Note {
    Note() : world(testing::QuietSettings()) {
        object = &world.CreateObject("Note");
        object->SetActive(false);
        image = &object->AddComponent<ui::Image>();
        text = &world.CreateObject("Text", &object->GetTransform()).AddComponent<ui::Text>();
        world.CreateObject("Second", &object->GetTransform()).AddComponent<ui::Text>();
        object->AddComponent<FadeInOut>();
    }
    World world;
    GameObject* object = nullptr;
    ui::Image* image = nullptr;
    ui::Text* text = nullptr;
};

// Image and the first child's text share one alpha: up from 0 by the frame time, 1 for a second,
// down again, and then the note deactivates itself.
TEST(FadeInOut, ImageAndTextFadeInTogetherStayASecondAndLeave) {
    Note note;
    note.object->SetActive(true);
    EXPECT_FLOAT_EQ(note.image->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(note.text->GetColor().a, 0.0f);
    // Quarter-second frames: up to 1 in four frames, a second at 1, down to 0, then off.
    const std::vector<float> expected{0.25f, 0.5f, 0.75f, 1.0f, 1.0f,  1.0f, 1.0f,
                                      1.0f,  1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(note.object->ActiveSelf()) << "frame " << i;
        note.world.Frame(0.25);
        EXPECT_FLOAT_EQ(note.image->GetColor().a, expected[i]) << "frame " << i;
        EXPECT_EQ(note.image->GetColor(), note.text->GetColor()) << "frame " << i;
    }
    EXPECT_FALSE(note.object->ActiveSelf());

    note.object->SetActive(true);
    EXPECT_FLOAT_EQ(note.text->GetColor().a, 0.0f) << "shown again, it starts over from clear";
    note.world.Frame(0.25);
    EXPECT_FLOAT_EQ(note.text->GetColor().a, 0.25f);
}

// Without an image on its own object nothing happens: the child's text keeps its colour and the
// object stays.
TEST(FadeInOut, ObjectWithoutAnImageIsLeftAlone) {
    Note note;
    note.world.Destroy(*note.image);
    note.text->SetColor(ui::Color{0.2f, 0.4f, 0.6f, 0.8f});
    note.world.Frame();
    note.object->SetActive(true);
    note.world.RunFrames(300);
    EXPECT_TRUE(note.object->ActiveSelf());
    EXPECT_EQ(note.text->GetColor(), (ui::Color{0.2f, 0.4f, 0.6f, 0.8f}));
}

}  // namespace
}  // namespace starlane
