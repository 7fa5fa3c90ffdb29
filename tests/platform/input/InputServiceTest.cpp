// SDL events through the input service: keys, mouse versus touch, a virtual game
// controller, and the application's quit and background events.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"

namespace arena::test {
namespace {

class PauseRecorder : public Component {
 public:
  std::vector<bool> pauses;

 protected:
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class InputServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    service = std::make_unique<InputService>(true);
    ASSERT_TRUE(service->UsesSdl());
    engine.AddService(service.get());
    // The recorder pointer is filled only when the scene is built, so the scene must be loaded
    // before a test uses it.
    Scene::RegisterScene("InputServiceScene", [this] { recorder = Node::Create("R")->AddComponent<PauseRecorder>(); });
    engine.LoadSceneNow("InputServiceScene");
    // SDL reports fingers as fractions of the window; this size turns them into pixels.
    Screen::SetSize(1000, 500);
  }
  void TearDown() override {
    // The nodes go first, while engine and service still exist. The engine then drops its raw
    // pointer to the service, and only after that is the service freed.
    Scene::DestroyEverything();
    engine.RemoveService(service.get());
    service.reset();
    Input::Reset();
  }
  // SDL copies the event into its queue, so a test can change and push the same struct again. A
  // result of 1 means queued; 0 means an event filter dropped it.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void Frame() { engine.RunFrame(1.0f / 60.0f); }
  Engine engine;
  std::unique_ptr<InputService> service;
  PauseRecorder* recorder = nullptr;
};

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

TEST_F(InputServiceTest, KeyEvents_ReachTheFrameInOrderAndRepeatsAreIgnored) {
  Push(Key(SDL_KEYDOWN, SDLK_LEFT));
  Push(Key(SDL_KEYDOWN, SDLK_LEFT, 1));
  Push(Key(SDL_KEYDOWN, SDLK_z));
  Frame();
  EXPECT_TRUE(Input::GetKeyDown("left"));
  EXPECT_TRUE(Input::GetKeyDown("z"));
  Push(Key(SDL_KEYUP, SDLK_LEFT));
  // Keypad Enter is reported under the same name as the main key, "return".
  Push(Key(SDL_KEYDOWN, SDLK_KP_ENTER));
  Push(Key(SDL_KEYDOWN, SDLK_F13));  // a key the game does not know
  Frame();
  EXPECT_TRUE(Input::GetKeyUp("left"));
  EXPECT_FALSE(Input::GetKey("left"));
  // No event for z came in this frame: a key stays held until its release arrives.
  EXPECT_TRUE(Input::GetKey("z"));
  EXPECT_TRUE(Input::GetKeyDown("return"));
}

TEST_F(InputServiceTest, Pointer_TakesFingersAndRealMouseButNotSdlsCopiesOfTouches) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 5;
  Push(e);
  e.button.which = 0;
  e.button.x = 40;
  e.button.y = 30;
  Push(e);
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.touchId = 1;
  // SDL's finger ids can be any number. The service hands out small ids instead, from 1 up since 0
  // is the mouse: 777 becomes 1 and 778 becomes 2.
  f.tfinger.fingerId = 777;
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  Push(f);
  f.tfinger.fingerId = 778;
  f.tfinger.x = 0.1f;
  Push(f);
  f.type = SDL_FINGERUP;
  f.tfinger.fingerId = 777;
  Push(f);
  f.type = SDL_FINGERMOTION;
  f.tfinger.fingerId = 999;  // never went down
  Push(f);
  Frame();
  const auto& events = Input::PointerEvents();
  // Six events were pushed. The mouse copy of a touch and the motion of an unknown finger are
  // dropped, which leaves the mouse press, two finger presses and one release.
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].id, 0);
  EXPECT_EQ(events[0].position, glm::vec2(40, 30));
  EXPECT_EQ(events[1].id, 1);
  EXPECT_EQ(events[1].position, glm::vec2(500, 125)) << "touch in window pixels";
  EXPECT_EQ(events[2].id, 2);
  EXPECT_EQ(events[3].id, 1);
  EXPECT_EQ(events[3].phase, PointerEvent::Up);
  f.type = SDL_FINGERDOWN;
  // 778 is still down and keeps id 2, so the new finger gets the 1 that 777 gave up.
  f.tfinger.fingerId = 779;
  Push(f);
  Frame();
  ASSERT_EQ(Input::PointerEvents().size(), 1u);
  EXPECT_EQ(Input::PointerEvents()[0].id, 1) << "a lifted finger's id is free again";
}

TEST_F(InputServiceTest, VirtualController_ButtonsArriveByIndex) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.nbuttons = 8;
  desc.name = "test pad";
  const int device = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(device, 0) << SDL_GetError();
  Frame();  // the service opens the controller as it connects
  ASSERT_EQ(service->OpenJoystickCount(), 1);
  // The attach call returned a device index, but open joysticks are found by instance id. The
  // lookup succeeds only for a joystick already opened, so it has to follow the frame above.
  SDL_Joystick* pad = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(pad, nullptr);
  // SDL only notes the new state here; the button event appears when joysticks are next updated,
  // which the following frame does.
  ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, 1, SDL_PRESSED), 0) << SDL_GetError();
  ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, 5, SDL_PRESSED), 0);
  Frame();
  EXPECT_TRUE(Input::GetJoystickButtonDown(1));
  EXPECT_TRUE(Input::GetJoystickButtonDown(5));
  EXPECT_FALSE(Input::GetJoystickButtonDown(2));
  SDL_JoystickSetVirtualButton(pad, 1, SDL_RELEASED);
  Frame();
  EXPECT_TRUE(Input::GetJoystickButtonUp(1));
  EXPECT_TRUE(Input::GetJoystickButton(5));
  // The service closes the controller when it handles the removal in the next frame, so pad must
  // not be used from here on.
  SDL_JoystickDetachVirtual(device);
  Frame();
  EXPECT_EQ(service->OpenJoystickCount(), 0);
}

TEST_F(InputServiceTest, ApplicationEvents_PauseOnceQuitOnClose) {
  SDL_Event e{};
  e.type = SDL_APP_WILLENTERBACKGROUND;
  Push(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;  // already paused: no second notice
  Push(e);
  Frame();
  e.type = SDL_APP_DIDENTERFOREGROUND;
  Push(e);
  Frame();
  // Three events lead to two notices: the lost focus adds none, and coming back to the foreground
  // sends false.
  EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(engine.QuitRequested());
  e.type = SDL_QUIT;
  Push(e);
  Frame();
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(InputServiceTest, TextInput_OnlyWhileTheGameAsksForIt) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  std::snprintf(e.text.text, sizeof(e.text.text), "%s", "x");
  Push(e);
  // This frame must run before text input starts, or the "x" would still be queued and be taken as
  // wanted text.
  Frame();
  EXPECT_TRUE(Input::TextEvents().empty());
  Input::StartTextInput();
  std::snprintf(e.text.text, sizeof(e.text.text), "%s", "ab");
  Push(e);
  Frame();
  ASSERT_EQ(Input::TextEvents().size(), 1u);
  // The text of one SDL event stays one string and is not split into letters.
  EXPECT_EQ(Input::TextEvents()[0], "ab");
  Input::StopTextInput();
}

}  // namespace
}  // namespace arena::test
