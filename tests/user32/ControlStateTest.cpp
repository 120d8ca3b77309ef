// ControlState: the one way a control keeps its state, from its window's
// extra bytes. Made on create, let go on destroy (or when the window's
// thread ends first), alive for a handler whose control a notification
// destroys, and nothing kept for a class without the slot or asked from
// another thread.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "platform/user32/ControlState.h"
#include "tests/user32/HeadlessWindows.h"

namespace {

using zx::user32::ControlState;

constexpr UINT kNotifyParent = WM_USER + 1;
constexpr UINT kDestroyYourself = WM_USER + 2;
constexpr WORD kProbeId = 9;

// A control whose state counts the messages it handled and says when it
// goes; kNotifyParent tells the parent, then touches the state again, and
// kDestroyYourself destroys the control, then touches the state again.
struct Probe {
    explicit Probe(HWND window) : window(window) {}
    ~Probe() { *gone = true; }
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam)
    {
        ++handled;
        if (message == kDestroyYourself) {
            DestroyWindow(window);
            ++handled;
            return *gone ? 0 : 1;
        }
        if (message != kNotifyParent)
            return DefWindowProcA(window, message, wParam, lParam);
        SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(kProbeId, 0), reinterpret_cast<LPARAM>(window));
        ++handled; // the state is still this handler's, whatever the parent did
        return *gone ? 0 : 1;
    }
    HWND window;
    int handled = 0;
    std::shared_ptr<bool> gone = std::make_shared<bool>(false);
};
using Probes = ControlState<Probe>;

const char* RegisterProbe(const char* name, int extraBytes)
{
    WNDCLASSA c{};
    c.lpfnWndProc = zx::user32::ControlProc<Probe>;
    c.cbWndExtra = extraBytes;
    c.lpszClassName = name;
    RegisterClassA(&c);
    return name;
}

const char* const kProbeClass = RegisterProbe("ControlStateProbe", zx::user32::kControlStateBytes);
const char* const kSlotlessClass = RegisterProbe("ControlStateSlotless", 0);

HWND CreateProbe(const char* className, HWND parent = nullptr)
{
    return CreateWindowExA(0, className, "", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kProbeId)), nullptr, nullptr);
}

TEST(ControlState, IsMadeOnCreateAndLetGoOnDestroy)
{
    HWND probe = CreateProbe(kProbeClass);
    ASSERT_NE(probe, nullptr);
    std::shared_ptr<Probe> state = Probes::of(probe);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->window, probe);
    EXPECT_GT(state->handled, 0) << "it handled its own creation";
    EXPECT_EQ(Probes::of(probe), state) << "asked again, the same object";
    std::shared_ptr<bool> gone = state->gone;
    state.reset();

    DestroyWindow(probe);
    EXPECT_TRUE(*gone);
    EXPECT_EQ(Probes::of(probe), nullptr);
}

TEST(ControlState, AHandlerWhoseControlANotificationDestroysKeepsALiveObject)
{
    // The parent destroys the control itself, or has the control do it in a
    // handler nested inside the first (the object is then let go with two
    // of its handlers running).
    const struct {
        const char* name;
        LRESULT (*onNotified)(HWND, WPARAM, LPARAM);
    } cases[] = {
        {"parent destroys",
         [](HWND, WPARAM, LPARAM control) { return LRESULT{DestroyWindow(reinterpret_cast<HWND>(control))}; }},
        {"control destroys itself, nested",
         [](HWND, WPARAM, LPARAM control) {
             return SendMessageA(reinterpret_cast<HWND>(control), kDestroyYourself, 0, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& parent = zx::test::RecordingClass::Get();
        parent.Reset();
        HWND owner = parent.Create(nullptr, WS_POPUP);
        HWND probe = CreateProbe(kProbeClass, owner);
        ASSERT_NE(probe, nullptr);
        std::shared_ptr<bool> gone = Probes::of(probe)->gone;
        LRESULT inner = -1;
        parent.OnMessage(WM_COMMAND, [&](HWND hwnd, WPARAM wParam, LPARAM control) {
            inner = c.onNotified(hwnd, wParam, control);
            return LRESULT{0};
        });

        EXPECT_EQ(SendMessageA(probe, kNotifyParent, 0, 0), 1)
            << "the state outlived the window until the handler ended";
        EXPECT_EQ(inner, 1) << "a nested handler had a live state too";
        EXPECT_FALSE(IsWindow(probe));
        EXPECT_TRUE(*gone) << "and went when the outermost one ended";
        EXPECT_EQ(Probes::of(probe), nullptr);
        parent.Reset();
        DestroyWindow(owner);
    }
}

TEST(ControlState, NothingIsKeptWhereThereIsNoSlotOfItsKind)
{
    HWND slotless = CreateProbe(kSlotlessClass);
    ASSERT_NE(slotless, nullptr) << "a class without the slot still makes windows";
    EXPECT_EQ(Probes::of(slotless), nullptr);
    auto state = std::make_shared<Probe>(slotless);
    EXPECT_EQ(Probes::attach(slotless, state), state) << "the caller keeps what could not be kept";
    EXPECT_EQ(Probes::of(slotless), nullptr);
    DestroyWindow(slotless);

    // A slot that holds another kind of state is not a probe's. The plain
    // procedure never lets that state go: the window table does.
    WNDCLASSA plain{};
    plain.lpfnWndProc = DefWindowProcA;
    plain.cbWndExtra = zx::user32::kControlStateBytes;
    plain.lpszClassName = "ControlStateOther";
    RegisterClassA(&plain);
    HWND other = CreateProbe("ControlStateOther");
    ASSERT_NE(other, nullptr);
    auto number = ControlState<int>::attach(other, std::make_shared<int>(7));
    EXPECT_EQ(ControlState<int>::of(other), number);
    EXPECT_EQ(Probes::of(other), nullptr);
    std::weak_ptr<int> kept = number;
    number.reset();
    DestroyWindow(other);
    EXPECT_TRUE(kept.expired());
}

TEST(ControlState, IsTheWindowsOwnThreadsOnly)
{
    HWND probe = CreateProbe(kProbeClass);
    ASSERT_NE(probe, nullptr);
    ASSERT_NE(Probes::of(probe), nullptr);
    bool seenFromAnotherThread = true;
    std::thread([&] { seenFromAnotherThread = Probes::of(probe) != nullptr; }).join();
    EXPECT_FALSE(seenFromAnotherThread);
    DestroyWindow(probe);
}

TEST(ControlState, IsLetGoWhenTheWindowsThreadEndsFirst)
{
    std::shared_ptr<bool> gone;
    HWND probe = nullptr;
    std::thread([&] {
        probe = CreateProbe(kProbeClass);
        if (probe)
            gone = Probes::of(probe)->gone;
    }).join();
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(IsWindow(probe));
    EXPECT_TRUE(*gone);
}

} // namespace
