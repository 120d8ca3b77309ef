#pragma once
// The platform's virtual-key codes the display tests expect, by name: the
// display sits below the window manager that defines them, so its tests
// keep their own copy. Letters and digits are their upper-case characters.
namespace vk {

constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, CapsLock = 0x14, Escape = 0x1B, Space = 0x20;
constexpr int Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24;
constexpr int Left = 0x25, Up = 0x26, Right = 0x27, Down = 0x28;
constexpr int Insert = 0x2D, Delete = 0x2E;
constexpr int Numpad5 = 0x65;
constexpr int F1 = 0x70, F5 = 0x74, F6 = 0x75, F10 = 0x79;
constexpr int ScrollLock = 0x91;
constexpr int OemPeriod = 0xBE;

} // namespace vk
