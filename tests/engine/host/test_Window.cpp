// The desktop window on a virtual X display: it opens at its size and shows what an off-screen
// picture of its size draws, SDL events from its real queue
// become input that clicks a UI button and types into the input state, resizing changes the
// screen size, and the close button asks the app to quit.
#include <chrono>
#include <thread>

#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/host/RenderSystem.h"
#include "engine/host/Window.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/PointerInputModule.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/ScopedEnv.h"
#include "support/Xvfb.h"

namespace lframe::test {
namespace {

class WindowTest : public lframe::test::RenderFixture {
protected:
    void SetUp() override {
        if (!xvfb().ok()) GTEST_SKIP() << "no virtual display: " << xvfb().error();
        display_.emplace("DISPLAY", xvfb().display().c_str());
        std::string error;
        window_ =
            engine::Window::open({.title = "window test", .width = 320, .height = 240}, error);
        ASSERT_TRUE(window_) << error;
        engine_->input().addFeed(*window_);
        windowRendering_ = std::make_unique<engine::RenderSystem>(*engine_, *window_);
        windowRendering_->captureWhen = [](std::int64_t) { return true; };
    }
    void TearDown() override {
        windowRendering_.reset();
        if (window_) engine_->input().removeFeed(*window_);
        window_.reset();
    }

    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void pushButton(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window_->id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }

    // One display for the whole program: SDL stays connected to it once its video is up.
    static lframe::test::Xvfb& xvfb() {
        static lframe::test::Xvfb server;
        return server;
    }
    std::optional<lframe::test::ScopedEnv> display_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::RenderSystem> windowRendering_;
};

TEST_F(WindowTest, OpensAtItsSizeAndShowsTheScene) {
    EXPECT_EQ(window_->windowWidth(), 320);
    EXPECT_EQ(window_->windowHeight(), 240);
    EXPECT_EQ(engine::Screen::width(), 320);
    EXPECT_EQ(engine::Screen::height(), 240);
    auto& root = overlay().sceneObject();
    image(root, 0, 0, 160, 120, engine::Color::red);
    step();
    const engine::RgbaImage& shown = windowRendering_->lastCapture();
    ASSERT_EQ(shown.width(), 320);
    ASSERT_EQ(shown.height(), 240);
    EXPECT_TRUE(lframe::test::near(shown.pixel(10, 230), {255, 0, 0, 255}));
    EXPECT_TRUE(lframe::test::near(shown.pixel(200, 10), {0, 0, 0, 255}));
}

TEST_F(WindowTest, ShowsExactlyWhatAnOffscreenPictureOfItsSizeDraws) {
    surface_.resize(320, 240);
    auto& root = overlay().sceneObject();
    image(root, 10, 20, 150, 90, {1, 0.5f, 0.25f, 0.7f});
    auto& label = *rect(root, 20, 130, 280, 60, "Label").addComponent<engine::Text>();
    label.setText("Same 像素");
    label.setFontSize(30);
    step();
    const engine::RgbaImage& shown = windowRendering_->lastCapture();
    const engine::RgbaImage& offscreen = rendering_->lastCapture();
    ASSERT_EQ(shown.width(), offscreen.width());
    ASSERT_EQ(shown.height(), offscreen.height());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!(shown.pixel(x, y) == offscreen.pixel(x, y))) ++differing;
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(lframe::test::near(shown.pixel(50, 180), {179, 89, 45, 255}));
}

TEST_F(WindowTest, AClickFromSdlsQueuePressesAButtonOnceAndTypedTextArrives) {
    auto& canvas = overlay();
    canvas.sceneObject().addComponent<engine::GraphicRaycaster>();
    auto events = engine::SceneObject::create("EventSystem");
    events->addComponent<engine::EventSystem>();
    events->addComponent<engine::PointerInputModule>();
    // A button in the lower-left quarter of the window.
    auto& image = this->image(canvas.sceneObject(), 0, 0, 160, 120, engine::Color::white, "OK");
    auto& button = *image.sceneObject().addComponent<engine::Button>();
    int clicks = 0;
    button.onClick.addListener([&clicks] { ++clicks; });
    step();

    // SDL's y runs down: row 200 of 240 is in the lower quarter.
    pushButton(SDL_MOUSEBUTTONDOWN, 40, 200);
    step();
    EXPECT_TRUE(engine::Input::getMouseButtonDown(0));
    ASSERT_EQ(engine::Input::touchCount(), 1) << "the mouse is the first touch, once";
    EXPECT_EQ(engine::Input::mousePosition(), glm::vec2(40.5f, 39.5f));
    pushButton(SDL_MOUSEBUTTONUP, 40, 200);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = window_->id();
    SDL_strlcpy(text.text.text, "hé", sizeof(text.text.text));
    push(text);
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine::Input::inputString(), "hé");

    // A press outside the button clicks nothing.
    pushButton(SDL_MOUSEBUTTONDOWN, 300, 20);
    step();
    pushButton(SDL_MOUSEBUTTONUP, 300, 20);
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, ResizingChangesTheScreenSize) {
    window_->setSize(400, 300);
    // The X server answers asynchronously; frames go on until the resize event has come in (a
    // loaded machine may take seconds).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (engine::Screen::width() != 400 && std::chrono::steady_clock::now() < deadline) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(engine::Screen::width(), 400);
    EXPECT_EQ(engine::Screen::height(), 300);
    step();
    EXPECT_EQ(windowRendering_->lastCapture().width(), 400);
    EXPECT_EQ(windowRendering_->lastCapture().height(), 300);
}

TEST_F(WindowTest, TheCloseButtonAsksTheAppToQuit) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_->id();
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    push(e);
    EXPECT_FALSE(engine::Application::isQuitRequested());
    step();
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

TEST_F(WindowTest, AQuitEventAsksTheAppToQuit) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    step();
    EXPECT_TRUE(engine::Application::isQuitRequested());
}

}  // namespace
}  // namespace lframe::test
