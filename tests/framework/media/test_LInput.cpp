// The input module on scripted input: its object and event system, the per-frame callbacks and
// the record they share, the over-UI test, the back key, design units and switching the UI's
// events off.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/LFrame.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "media/LInput.h"
#include "support/FrameTestSupport.h"
#include "time/LTime.h"

namespace lframe::test {
namespace {

// Plays scripted touches, mouse presses and keys into the engine and compares the callbacks that
// come out, frame by frame. A test first calls Start, which brings up the framework and subscribes
// journaling handlers, and then Play, which turns relative frame numbers into absolute ones, hands
// the script to the input system and runs the frames. Handlers journal the frame they ran in, and
// At builds the same number for the expected entries, so a callback that comes a frame early or
// late fails the comparison.
class LInputTest : public FrameFixture {
protected:
    LInputTest() { engine::Screen::setSize(800, 600); }
    ~LInputTest() override {
        // player_ is destroyed before the base class's engine, so it is taken off the input system
        // while both still exist.
        if (player_) engine_->input().removeFeed(*player_);
    }

    /// Starts the framework and journals every callback of the input module as
    /// "<frame>:<callback>".
    LInput& Start() {
        StartFramework();
        LInput& input = LFrame::Input();
        auto note = [this](const char* what) {
            return FrameAction<SInputInfo&>([this, what](SInputInfo& info) {
                gJournal.push_back(std::to_string(engine_->time().frameCount) + ":" + what);
                shared_ = &info;
            });
        };
        input.OnTouchAction += note("Action");
        input.OnTouchBegan += note("Began");
        input.OnTouchOverUIFalse += note("OverUIFalse");
        input.OnTouchEnd += note("End");
        input.OnAnyKey += note("AnyKey");
        // The count is divided by 1000 so that spans_ holds seconds: a count of 300 is stored as
        // 0.3.
        input.OnBackButtonClicked += FrameAction<LTime::TimeSpan>(
            [this](LTime::TimeSpan span) { spans_.push_back(span.count() / 1000.0); });
        gJournal.clear();
        return input;
    }

    /// Replays `script`, in which "+N" stands for the N-th frame from now, for `frames` frames.
    void Play(std::string script, int frames) {
        // No frame runs in this loop, so the offsets share one start: at frame 10, "+1" and "+3"
        // become "11" and "13". A number needs a space after it, because the replaced range runs
        // up to the next space.
        for (std::size_t at = script.find('+'); at != std::string::npos;
             at = script.find('+', at)) {
            std::size_t end = script.find(' ', at);
            const auto n = std::stoll(script.substr(at + 1, end - at - 1));
            script.replace(at, end - at, std::to_string(engine_->time().frameCount + n));
        }
        // The old player has to leave the input system before emplace destroys it.
        if (player_) engine_->input().removeFeed(*player_);
        player_.emplace(engine::InputScript::parse(script));
        engine_->input().addFeed(*player_);
        for (int i = 0; i < frames; ++i) RunFrame();
    }
    // Counts from the frame current at the call: before Play, At(1) is the script's "+1"; after
    // Play has run 3 frames, that same frame is At(-2).
    std::string At(int n) const { return std::to_string(engine_->time().frameCount + n); }

    /// An overlay canvas with a 100 x 100 button at the screen's centre (400, 300).
    engine::Button& MakeButton() {
        auto canvas = engine::SceneObject::create("Canvas");
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::GraphicRaycaster>();
        auto object = engine::SceneObject::create("Button", canvas.get());
        object->addComponent<engine::RectTransform>()->setSizeDelta({100, 100});
        object->addComponent<engine::Image>();
        return *object->addComponent<engine::Button>();
    }

    std::optional<engine::InputScriptPlayer> player_;
    SInputInfo* shared_ = nullptr;
    std::vector<double> spans_;
};

TEST_F(LInputTest, StartUpMakesTheModuleWithTheAppsEventSystem) {
    LInput& input = Start();
    EXPECT_EQ(input.sceneObject().name(), "LInput");
    EXPECT_EQ(input.sceneObject().parent(), &Frame().sceneObject());
    EXPECT_TRUE(input.sceneObject().isKeptAlive());
    auto* events = input.sceneObject().getComponent<engine::EventSystem>();
    ASSERT_NE(events, nullptr);
    EXPECT_NE(input.sceneObject().getComponent<engine::PointerInputModule>(), nullptr);
    EXPECT_EQ(engine::EventSystem::current(), events);
    EXPECT_EQ(&LFrame::Input(), &input);
    EXPECT_FALSE(input.InputInfo().isTouch);
    EXPECT_FALSE(input.InputInfo().CurrentSelectedObject);
}

TEST_F(LInputTest, ATapRaisesBeganThenEndAndTheRecordIsKeptBetweenFrames) {
    LInput& input = Start();
    const std::string down = At(1);
    const std::string up = At(2);
    Play("frame +1 touch 1 down 100 100\nframe +2 touch 1 up 120 90\n", 3);
    // The third frame has no touch and adds nothing; the release frame repeats Action but not the
    // over-UI callback.
    EXPECT_EQ(gJournal,
              (std::vector<std::string>{down + ":Action", down + ":Began", down + ":OverUIFalse",
                                        up + ":Action", up + ":End"}));
    EXPECT_EQ(shared_, &input.InputInfo());  // every callback gets the one record
    // No pointer since: only isTouch changed.
    EXPECT_FALSE(input.InputInfo().isTouch);
    EXPECT_EQ(input.InputInfo().phase, engine::TouchPhase::Ended);
    EXPECT_EQ(input.InputInfo().position, glm::vec3(120, 90, 0));

    // On the desktop host the mouse is the first touch; its button also counts as a key held.
    gJournal.clear();
    const std::string press = At(1);
    Play("frame +1 press 10 10\nframe +2 release 10 10\n", 2);
    // AnyKey comes with the press and not with the release. Play ran 2 frames, so At(0) is the
    // release frame.
    EXPECT_EQ(gJournal,
              (std::vector<std::string>{press + ":Action", press + ":Began", press + ":OverUIFalse",
                                        press + ":AnyKey", At(0) + ":Action", At(0) + ":End"}));
}

TEST_F(LInputTest, ARestingFingerIsStationaryAndOnlyTheFirstFingerCounts) {
    LInput& input = Start();
    Play("frame +1 touch 4 down 50 60\nframe +2 touch 9 down 500 500\n", 2);
    gJournal.clear();
    Play("frame +1 touch 9 move 510 500\n", 3);
    // Action goes on for the resting finger in each of the 3 frames, with no Began or End beside
    // it.
    EXPECT_EQ(gJournal, (std::vector<std::string>{At(-2) + ":Action", At(-1) + ":Action",
                                                  At(0) + ":Action"}));
    EXPECT_EQ(input.InputInfo().phase, engine::TouchPhase::Stationary);
    EXPECT_EQ(input.InputInfo().position, glm::vec3(50, 60, 0));
}

TEST_F(LInputTest, OverUiIsAUiGraphicUnderThePointerNotA3DObject) {
    LInput& input = Start();
    auto& button = MakeButton();
    // A 3D box straight in front of a camera, hit through a physics raycaster at every point.
    auto eye = engine::SceneObject::create("Camera");
    eye->addComponent<engine::PhysicsRaycaster>();
    auto box = engine::SceneObject::create("Box");
    box->transform().setPosition({0, 0, 10});
    // At z = 10 with a 100 x 100 face, the box lies behind both click points, so a test that
    // counted physics hits would call the second click over the UI as well.
    box->addComponent<engine::BoxCollider>()->size = {100, 100, 1};
    RunFrame();

    Play("frame +1 click 400 300\n", 3);  // the button
    EXPECT_EQ(std::count(gJournal.begin(), gJournal.end(), At(-2) + ":OverUIFalse"), 0);
    EXPECT_EQ(input.InputInfo().CurrentSelectedObject.get(), &button.sceneObject());
    gJournal.clear();
    // The button covers x from 350 to 450, so x = 100 misses it.
    Play("frame +1 click 100 300\n", 3);  // only the box
    EXPECT_EQ(std::count(gJournal.begin(), gJournal.end(), At(-2) + ":OverUIFalse"), 1);
    EXPECT_FALSE(input.InputInfo().CurrentSelectedObject);  // a press off the UI deselects

    // A canvas group that lets raycasts through hides the UI from the test.
    button.sceneObject().addComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    gJournal.clear();
    Play("frame +1 click 400 300\n", 3);
    EXPECT_EQ(std::count(gJournal.begin(), gJournal.end(), At(-2) + ":OverUIFalse"), 1);
}

TEST_F(LInputTest, TheBackKeyReportsTheRealTimeSinceTheLastRelease) {
    LInput& input = Start();
    Play("frame +1 key Escape\n", 2);  // before anything made the time module
    // Read after the release frame: with no earlier release the first span counts from zero and
    // equals the whole time since start-up.
    const double first = engine_->time().realtimeSinceStartup;
    LTime& time = LFrame::Time();
    // The key goes down in frame +17 and up in +18; at 60 frames a second that is 18 / 60 = 0.3 s
    // after the first release.
    Play("frame +17 key Escape\n", 18);  // released 18 frames, 0.3 s, later
    ASSERT_EQ(spans_.size(), 2u);
    EXPECT_NEAR(spans_[0], first, 1e-5);
    EXPECT_NEAR(spans_[1], 0.3, 1e-4);
    EXPECT_FLOAT_EQ(input.lastClickTime, time.RealTime);
}

TEST_F(LInputTest, InputRectPositionIsInDesignUnitsFromTheScreensCentre) {
    engine::Screen::setSize(2160, 1080);  // design size 1920 x 1080
    LInput& input = Start();
    struct Case {
        const char* at;
        glm::vec2 expected;
    };
    // The screen is as high as the design, so the scale is 1 and the extra width shows as x up to
    // 1080 instead of 960. In the last case 1620 - 1080 = 540 and 270 - 540 = -270.
    const Case cases[] = {{"1080 540", {0, 0}},
                          {"2160 1080", {1080, 540}},
                          {"0 0", {-1080, -540}},
                          {"1620 270", {540, -270}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Play(std::string("frame +1 touch 1 down ") + c.at + "\nframe +2 touch 1 up " + c.at + "\n",
             3);
        // The touch is already over here; the position comes from what the record kept.
        const glm::vec2 p = input.InputRectPosition();
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    }
}

TEST_F(LInputTest, WithTheEventSystemOffButtonsIgnorePressesButTheCallbacksGoOn) {
    LInput& input = Start();
    int clicks = 0;
    MakeButton().onClick.addListener([&] { ++clicks; });
    RunFrame();
    input.SetEventSystemEffective(false);
    EXPECT_EQ(engine::EventSystem::current(), nullptr);
    Play("frame +1 click 400 300\n", 3);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(std::count(gJournal.begin(), gJournal.end(), At(-2) + ":Began"), 1);
    EXPECT_FALSE(input.IsOverUI());  // no current event system

    input.SetEventSystemEffective(true);
    Play("frame +1 click 400 300\n", 3);
    // The count is 1, not 2: the click made while the events were off is not delivered later.
    EXPECT_EQ(clicks, 1);
}

TEST_F(LInputTest, TheAuthoringEnvironmentSamplesTheLeftMouseButton) {
    auto config = defaultConfig();
    config.app.isAuthoring = true;
    // The changed configuration needs a new engine, made before Start brings the framework up on
    // it.
    makeEngine(config);
    LInput& input = Start();
    std::vector<engine::TouchPhase> phases;
    // Phases are copied out at each call because the one record is overwritten by later frames.
    input.OnTouchAction +=
        FrameAction<SInputInfo&>([&](SInputInfo& info) { phases.push_back(info.phase); });
    Play("frame +1 press 5 5\nframe +3 release 6 6\nframe +5 press 7 7 right\n", 5);
    // Frame +2 has no script line, yet the held button gives Moved where a resting touch gives
    // Stationary. The right button in frame +5 makes no touch, so three phases are left and the
    // position stays at (6, 6).
    EXPECT_EQ(phases,
              (std::vector<engine::TouchPhase>{engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                               engine::TouchPhase::Ended}));
    EXPECT_EQ(input.InputInfo().position, glm::vec3(6, 6, 0));
    EXPECT_EQ(std::count(gJournal.begin(), gJournal.end(), At(0) + ":AnyKey"), 1);  // right
}

}  // namespace
}  // namespace lframe::test
