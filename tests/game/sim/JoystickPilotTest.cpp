/*
 * Checks that the policy reader accepts both file formats and answers an unreadable model with
 * null and a message.
 */
#include "game/sim/JoystickPilot.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempFolder.h"

namespace starlane {
namespace {

TEST(JoystickPilot, ReadsThePolicyFromAModelFileOrAnOnnxModel) {
    testing::TempFolder folder;
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // reader opens it.
    std::ofstream(folder / "garbage.onnx") << "not a model";
    std::string error;
    const std::filesystem::path onnx =
        std::filesystem::path(STARLANE_TEST_DATA_DIR) / "onnx/opponent-exporter-style.onnx";
    for (const std::filesystem::path& file :
         {std::filesystem::path(STARLANE_ASSETS_DIR) / "policy/opponent.policy", onnx}) {
        EXPECT_NE(JoystickPilot::ReadPolicy(file, error), nullptr) << error;
    }
    EXPECT_EQ(JoystickPilot::ReadPolicy(folder / "garbage.onnx", error), nullptr);
    // The message has to name the full path as well as the reason.
    EXPECT_EQ(error, "ONNX model '" + (folder / "garbage.onnx").string() +
                         "': not an ONNX model (the bytes are no ModelProto)");
}

}  // namespace
}  // namespace starlane
