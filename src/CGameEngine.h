#ifndef IVROMEL_CGAMEENGINE_H
#define IVROMEL_CGAMEENGINE_H

#include "CFrameLimiter.h"
#include "corvane/CSingleton.h"
#include "corvane/logging/ELogLevelFwd.h"
#include "effects/MipMaps.h"
#include "events/NPlayerInputFwd.h"
#include "events/SCachedState.h"
#include "IGameEngine.h"
#include "platform/CJoystickButtons.h"
#include "SEngineConfig.h"
#include "states/IStateManager.h"
#include "SUserSettings.h"

#include <dimension2d.h>
#include <IEventReceiver.h>
#include <irrTypes.h>
#include <position2d.h>
#include <rect.h>
#include <SIrrCreationParameters.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CScriptConsole;
class CWalkyrieYF19;
class CPostProcessor;
class CParticleManager;
namespace audio {
class ISoundManager;
}
namespace irr {
class IrrlichtDevice;
namespace gui {
class IGUIConsole;
class IGUIElement;
class IGUIEnvironment;
class IGUIStaticText;
class IGUITab;
} // namespace gui
namespace scene {
class ICameraSceneNode;
class ISceneManager;
} // namespace scene
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace irr

//! The one engine of the process: owns the device and the engine-wide services,
//! receives the device's events and keeps the state stack.
class CGameEngine : public IGameEngine,
                    public irr::IEventReceiver,
                    public IStateManager,
                    public cvn::CSingleton<CGameEngine> {
  friend class cvn::CSingleton<CGameEngine>;

public:
  //! Writes baseName + the next screenshot number + ".jpg": the count goes on
  //! past the highest such file already there, so no picture is overwritten.
  //! A failure to write is logged at Error with the file. On OpenGL the
  //! picture is read from the back buffer at the end of the next draw, so it
  //! holds exactly the frame that is shown.
  void takeScreenshot(const std::wstring& baseName) override;
  //! The base name that F12 and the console's engine.screenshot() take
  //! screenshots with: "screenshot", in the working folder, unless a program
  //! sets another ("/home/me/Pictures/ivromel/screenshot").
  void setScreenshotBaseName(const std::wstring& baseName) { _screenshotBaseName = baseName; }
  const std::wstring& getScreenshotBaseName() const { return _screenshotBaseName; }
  //! The screenshot of F12 and engine.screenshot(): the preparer runs first
  //! (it may make a folder and change the base name), then takeScreenshot
  //! with the base name. A base name's folder that is not there is made.
  void takeScreenshot();
  //! Runs before every takeScreenshot(): a program that keeps its pictures in
  //! a folder of its own makes it there. None by default.
  void setScreenshotPreparer(const std::function<void()>& preparer) { _screenshotPreparer = preparer; }
  //! The window's caption, from the next device on and on the open one.
  void setWindowCaption(const std::wstring& caption);
  const std::wstring& getWindowCaption() const { return _windowCaption; }
  //! Whether F1 shows the Lua console (on by default). Off, the console is
  //! hidden, stays so (engine.toggle_debug_flag(0) included) and F1 goes on
  //! to the states.
  void setConsoleEnabled(bool enabled);
  bool isConsoleEnabled() const { return _consoleEnabled; }
  //! Whether the debug keys work (on by default): F2, F3, F6 to F9, and a
  //! playable state's B, M and R. Off, the debug panel is hidden and those
  //! keys go on to the states as any other.
  void setDebugKeysEnabled(bool enabled);
  bool areDebugKeysEnabled() const { return _debugKeysEnabled; }
  void quit() override;
  void update() override;
  void draw() override;
  void setCursorVisible(const bool& visible) override;
  bool isCursorVisible() override;
  int getKind() override;

  void onEmptyStack() override;
  void onTopChanged(IGameState* top) override;
  bool OnEvent(const irr::SEvent& event) override;
  //! Loads state into a new scene manager made from the previous top's (or the
  //! device's) scene manager, handing the active camera over.
  bool loadState(IGameState* previousTop, IGameState* state) override;
  void onCleanup() override;
  ~CGameEngine() override;

  //! Opens the device from the creation parameters and builds the engine-wide
  //! services. Throws std::runtime_error when no device can be opened.
  bool init(const SEngineConfig& config);
  //! Opens the device and builds the console, debug panel, camera, managers,
  //! message layer, craft and font. Throws std::runtime_error on failure; an
  //! unsupported driver switches the parameters to Burning's Video first.
  bool createDevice();
  void dropDevice();
  //! Pushes firstState and runs frames until the device closes or quit().
  //! False when an exception ended the loop.
  bool run(IGameState* firstState);
  //! The most frames per second run draws (0, the default: as many as it can);
  //! it sleeps the rest of each frame, the device's timer running on.
  void setFrameRateLimit(unsigned framesPerSecond) { _frameLimiter.setRate(framesPerSecond); }
  unsigned getFrameRateLimit() const { return _frameLimiter.getRate(); }
  //! The clock the frame rate limit reads and sleeps on (the steady clock unless set).
  void setFrameClock(const CFrameLimiter::SClock& clock) { _frameLimiter.setClock(clock); }
  //! Makes run end by itself after that many frames (0, the default: never).
  void stopAfterFrames(unsigned frames) { _frameBudget = frames; }

  //! The engine's own handling of an event: GUI notifications and hot keys.
  bool handleEvent(const irr::SEvent& event);
  //! Opens a modal message box on the message layer; the game freezes until
  //! the last box is closed.
  void showMessageBox(const wchar_t* caption, const wchar_t* text);
  void showMessageBox(const wchar_t* caption, const std::string& text);
  //! Flips debug flag index, or sets it to value; returns the new value.
  bool toggleDebugFlag(const int& index, std::optional<bool> value = std::nullopt);
  bool getDebugFlag(const int& index) const { return _debugFlags.test(index); }
  //! Flips debug flag index as its hot key does: flag 0 shows or hides the
  //! console, flag 2 the debug panel. Returns the new value.
  bool switchDebugFlag(int index);
  //! Shows the console with the keyboard focus in its entry line, or hides it
  //! and gives the focus back.
  void showConsole(bool shown);

  //! The interpreter that runs the console's commands and the scripts.
  cvn::CLuaVM& getInterpreter() { return *_interpreter; }
  //! Runs lines and scripts in the interpreter and shows what they give in the
  //! console; null before start-up.
  CScriptConsole* getScriptConsole() const { return _scriptConsole.get(); }

  static CParticleManager* getParticleManager();

  //! Holds device (taking over the caller's reference) and the handles taken
  //! from it. The engine must hold no device yet.
  void useDevice(irr::IrrlichtDevice* device);

  //! Replaces the sound manager (start-up makes the silent driver): the engine
  //! deletes the one it had and owns soundManager from now on.
  void useSoundManager(audio::ISoundManager* soundManager);

  irr::IrrlichtDevice* getDevice() const { return _device; }
  irr::video::IVideoDriver* getVideoDriver() const { return _driver; }
  irr::gui::IGUIEnvironment* getGUIEnvironment() const { return _gui; }
  audio::ISoundManager* getSoundManager() const { return _soundManager; }
  CPostProcessor* getPostProcessor() const { return _postProcessor; }
  CWalkyrieYF19* getWalkyrie() const { return _walkyrie; }
  //! The entry of the craft-model table the craft was built from: 0 from start-up.
  irr::u32 getCraftModel() const { return _craftModel; }
  //! Builds the craft anew from another entry of the craft-model table, as
  //! start-up builds the first one: the entry's mesh in a node of the engine's
  //! scene named after the model ("YF19", "YF21"), the craft initialised to
  //! mode 1, the old craft's transformation-start handler carried over; the old
  //! craft and its node go. For use between games: false, with the craft as it
  //! was, when a level holds the craft's node, the entry does not exist or its
  //! mesh does not load.
  bool rebuildCraft(irr::u32 craftModel);
  irr::scene::ISceneManager* getSceneManager() const { return _sceneManager; }
  irr::scene::ICameraSceneNode* getCamera() const { return _camera; }
  irr::gui::IGUIConsole* getConsole() const { return _console; }
  irr::gui::IGUIStaticText* getDebugPanel() const { return _debugText; }
  irr::gui::IGUITab* getMessageLayer() const { return _messageLayer; }
  const std::map<NPlayerInput::EId, SCachedState>& getCachedStates() const { return _cachedStates; }
  irr::core::dimension2du getScreenSize() const;
  //! The input state of an action; a zeroed one is added for an action without one.
  SCachedState& getCachedState(const NPlayerInput::EId& id);

  EEngineMode getMode() const { return _mode; }
  bool isRunning() const { return _running; }
  const SEngineConfig& getConfig() const { return _config; }
  const irr::SIrrlichtCreationParameters& getCreationParameters() const { return _creationParameters; }
  //! How the next init opens its device (window size, driver, ...).
  void setCreationParameters(const irr::SIrrlichtCreationParameters& parameters) { _creationParameters = parameters; }

  //! (x * screen width, y * screen height), truncated.
  irr::core::position2di toScreenPosition(const irr::f32& x, const irr::f32& y) const;
  irr::core::recti toScreenRect(const irr::f32& x1, const irr::f32& y1, const irr::f32& x2, const irr::f32& y2) const;
  //! The top-left corner that centres a box of that size on the screen.
  irr::core::position2di getCenteredPosition(const irr::core::dimension2du& size) const;

  //! Copies config into the engine's record, then hands the record and the
  //! user settings to the handler that setConfigSavedHandler installed.
  bool saveConfig(const SEngineConfig& config);
  //! Pushes the options screen over a picture of the top state.
  void openOptions();
  //! What openOptions pushes in the place of the stock options screen: a
  //! screen made from the record and the picture (which it takes over). None by default.
  typedef std::function<IGameState*(const SEngineConfig&, irr::video::ITexture*)> TOptionsFactory;
  void setOptionsFactory(const TOptionsFactory& factory) { _optionsFactory = factory; }

  //! Called by every saveConfig once the record is copied: a program that keeps
  //! its settings in a file writes them here. None by default.
  typedef std::function<void(const SEngineConfig&, const SUserSettings&)> TConfigSavedHandler;
  void setConfigSavedHandler(const TConfigSavedHandler& handler) { _configSaved = handler; }
  //! The choices the options screen shows and saves beside the record (the
  //! device settings of the next start, the volume).
  const SUserSettings& getUserSettings() const { return _userSettings; }
  //! Also applies the volume to the sound manager.
  void setUserSettings(const SUserSettings& settings);
  //! Sets the log threshold and the device logger's level to match.
  void setLogLevel(const cvn::ELogLevel& level);
  //! Makes the font the skin's default; without it, the built-in font becomes the tool-tip font.
  bool loadFont(const std::string& path);
  void printDriverInfo();

private:
  CGameEngine();
  CGameEngine(const CGameEngine&) = delete;
  //! The stored volume, on the sound manager.
  void applyVolume();
  void createCraft();
  //! The craft of a craft-model entry in a new node of the engine's scene, or null.
  CWalkyrieYF19* buildCraft(irr::u32 craftModel);
  //! Takes the keyboard focus from an element of a covered state or of a state
  //! that left: a focused button would take Return and Space as clicks.
  void releaseFocusBelow(IGameState* top);
  //! The main handler, then the top state.
  bool routeEvent(const irr::SEvent& event);
  bool handleGuiEvent(const irr::SEvent::SGUIEvent& event);
  bool handleKeyPress(irr::EKEY_CODE key);
  void runConsoleCommand(const wchar_t* typed);
  //! Fills the debug panel with live figures, a few times a second while it is shown.
  void refreshDebugPanel();
  void writePendingScreenshots();
  CGameEngine& operator=(const CGameEngine&) = delete;

  irr::gui::IGUITab* _messageLayer;
  irr::gui::IGUIStaticText* _debugText;
  SEngineConfig _config;
  irr::SIrrlichtCreationParameters _creationParameters;
  irr::scene::ICameraSceneNode* _camera;
  CWalkyrieYF19* _walkyrie;
  std::map<NPlayerInput::EId, SCachedState> _cachedStates;
  audio::ISoundManager* _soundManager;
  CPostProcessor* _postProcessor;
  bool _running;
  irr::gui::IGUIConsole* _console;
  irr::video::IVideoDriver* _driver;
  irr::scene::ISceneManager* _sceneManager;
  irr::gui::IGUIEnvironment* _gui;
  irr::IrrlichtDevice* _device;
  irr::u32 _elapsed;
  irr::u32 _lastTime;
  CJoystickButtons _joystickButtons;
  //! Base names of the screenshots to write from the back buffer of the next frame.
  std::vector<std::string> _pendingScreenshots;
  std::wstring _screenshotBaseName = L"screenshot";
  std::function<void()> _screenshotPreparer;
  std::wstring _windowCaption = L"Ivromel rocks your soul";
  bool _consoleEnabled = true;
  bool _debugKeysEnabled = true;
  //! Message boxes closed by their OK, kept alive until the next frame: a box
  //! removes itself once its OK has been handled, after the engine removed it.
  std::vector<irr::gui::IGUIElement*> _closedMessageBoxes;
  void releaseClosedMessageBoxes();
  //! Mip-maps are made on the CPU (see createDevice): every texture gets averaged ones.
  CMipMapKeeper _mipMaps;
  CFrameLimiter _frameLimiter;
  unsigned _frameBudget = 0;
  SUserSettings _userSettings;
  TConfigSavedHandler _configSaved;
  TOptionsFactory _optionsFactory;
  std::unique_ptr<CScriptConsole> _scriptConsole;
  //! Device time of the debug panel's last refresh.
  irr::u32 _debugPanelRefreshed = 0;
  bool _debugPanelFilled = false;
  irr::u32 _craftModel = 0;
};

#endif
