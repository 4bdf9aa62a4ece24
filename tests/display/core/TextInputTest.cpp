// Typing and pasting text beyond ASCII into the console's entry box, as a
// user with a non-US keyboard does: the library's own conversions must not
// overflow, and no conversion error may leave an event handler.
#include "CGameEngine.h"
#include "corvane/logging/ELogLevel.h"
#include "corvane/text/Locale.h"
#include "gui/IGUIConsole.h"
#include "SEngineConfig.h"
#include "support/EngineProbe.h"

#include <gmock/gmock.h>
#include <IGUIEditBox.h>

#include <clocale>

using testing::ElementsAre;

namespace {

class TextInputTest : public test::EngineLoggedTest {
protected:
  void SetUp() override {
    test::EngineLoggedTest::SetUp();
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "display tests need an X display (make test starts Xvfb)";
    // As the programs do at start-up.
    ASSERT_TRUE(cvn::useUtf8Locale());
    _engine = &CGameEngine::getInstance();
    ASSERT_TRUE(_engine->init(SEngineConfig()));
    _engine->pushState(new test::CProbeState());
    test::runFrame(*_engine);
    input().tap(irr::KEY_F1, 0);
    _entry = static_cast<irr::gui::IGUIEditBox*>(test::findChild(_engine->getConsole(), irr::gui::EGUIET_EDIT_BOX));
    ASSERT_NE(_entry, nullptr);
    _entry->setText(L"");
    _engine->getGUIEnvironment()->setFocus(_entry);
    clearLog();
  }

  test::CUserInput input() { return test::CUserInput(_engine->getDevice()); }

  //! A key pressed and released with Control held.
  void control(irr::EKEY_CODE key) {
    for (bool down : {true, false}) {
      irr::SEvent event;
      event.EventType = irr::EET_KEY_INPUT_EVENT;
      event.KeyInput.Key = key;
      event.KeyInput.Char = 0;
      event.KeyInput.PressedDown = down;
      event.KeyInput.Control = true;
      event.KeyInput.Shift = false;
      _engine->getDevice()->postEventFromUser(event);
    }
  }

  void type(const std::wstring& text) {
    for (wchar_t c : text)
      input().tap(irr::KEY_KEY_A, c);
  }

  void setClipboard(const char* bytes) { _engine->getDevice()->getOSOperator()->copyToClipboard(bytes); }

  std::wstring entryText() const { return _entry->getText(); }

  CGameEngine* _engine = nullptr;
  irr::gui::IGUIEditBox* _entry = nullptr;
};

TEST_F(TextInputTest, AccentedTextCopiedInTheEntryBoxIsNotPastedBackAsGarbage) {
  type(L"caf\u00e9");
  ASSERT_EQ(entryText(), L"caf\u00e9");
  control(irr::KEY_KEY_A);
  control(irr::KEY_KEY_C);
  // The library's copy keeps one byte per character: "caf" and Latin-1 0xE9,
  // which is not UTF-8. Its paste would convert it with mbstowcs, fail, and
  // write before its buffer.
  ASSERT_STREQ(_engine->getDevice()->getOSOperator()->getTextFromClipboard(), "caf\xe9");
  control(irr::KEY_KEY_V);
  EXPECT_EQ(entryText(), L"caf\u00e9");
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("Dropped a paste: the clipboard holds text that cannot be converted"));
}

TEST_F(TextInputTest, Utf8FromTheClipboardIsPastedWhole) {
  setClipboard("na\xc3\xafve \xe6\xbc\xa2\xe5\xad\x97");
  control(irr::KEY_KEY_V);
  EXPECT_EQ(entryText(), L"na\u00efve \u6f22\u5b57");
  EXPECT_TRUE(texts(cvn::Warning).empty());
}

TEST_F(TextInputTest, WithoutAUtf8LocaleTextBeyondAsciiIsNeverPasted) {
  std::setlocale(LC_CTYPE, "C");
  setClipboard("na\xc3\xafve");
  control(irr::KEY_KEY_V);
  setClipboard("plain");
  control(irr::KEY_KEY_V);
  EXPECT_EQ(entryText(), L"plain");
  EXPECT_THAT(texts(cvn::Warning), ElementsAre("Dropped a paste: the clipboard holds text that cannot be converted"));
}

TEST_F(TextInputTest, ACommandHoldingNoCharacterIsDroppedWithoutEndingTheGame) {
  type(std::wstring(L"print(1)") + static_cast<wchar_t>(0xD800));
  // Return sends the entry box's text to the engine, which converts it to run it.
  EXPECT_NO_THROW(input().tap(irr::KEY_RETURN, L'\r'));
  EXPECT_TRUE(logged(cvn::Error, "Console command failed: the command holds a character that is no valid code point"))
      << testing::PrintToString(texts());
  test::runFrame(*_engine);
  EXPECT_TRUE(_engine->isRunning());
}

TEST_F(TextInputTest, TheFocusedElementsTextThatCannotBeConvertedIsLoggedWithoutIt) {
  _entry->setText((std::wstring(L"caf") + static_cast<wchar_t>(0x110000)).c_str());
  clearLog();
  // Focusing an element logs its text.
  irr::SEvent focused;
  focused.EventType = irr::EET_GUI_EVENT;
  focused.GUIEvent.EventType = irr::gui::EGET_ELEMENT_FOCUSED;
  focused.GUIEvent.Caller = _entry;
  focused.GUIEvent.Element = nullptr;
  EXPECT_NO_THROW(_engine->OnEvent(focused));
  EXPECT_TRUE(
      logged(cvn::Warning, "Dropped text that cannot be converted to UTF-8: it holds 0x110000, which is no character"));
  EXPECT_TRUE(logged(cvn::Notice, "caller text")) << testing::PrintToString(texts());
}

} // namespace
