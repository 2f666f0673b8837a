// Where each of the engine's systems runs within a phase of the frame, in one list so that the
// places can be read side by side. The world calls the systems of a phase (fixed step, before
// update, draw) in ascending order; ties go in the order the systems were made. A system takes
// part only in the phases it overrides, so equal values in different phases never meet.
#pragma once

namespace starlane::SystemOrder {

/// Fixed step: the agents observe, decide and act before physics moves the bodies, so a
/// decision's forces take effect in the same step.
inline constexpr int Academy = -100;
/// Before update: input is read first, so everything after it sees this frame's keys and touches.
inline constexpr int Input = -100;
/// Before update: the UI routes the pointers Input has just read, before anything reads UI state;
/// draw: it lays out the draw list before the UI is drawn.
inline constexpr int Ui = -50;
/// Systems whose place does not matter: the sound mixer (draw) and the device's services.
inline constexpr int Default = 0;
/// Fixed step: the physics step, after the agents' actions; its contact hooks follow it.
inline constexpr int Physics = 100;
/// Draw: the camera rig puts the real cameras where the virtual ones are, before the frame is drawn.
inline constexpr int CameraRig = 900;
/// Draw: the 3D frame, which clears the screen first.
inline constexpr int Render = 1000;
/// Draw: the UI blended over the 3D frame.
inline constexpr int UiDraw = 1100;

}  // namespace starlane::SystemOrder
