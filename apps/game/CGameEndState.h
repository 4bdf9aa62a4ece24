#ifndef IVROMEL_GAME_CGAMEENDSTATE_H
#define IVROMEL_GAME_CGAMEENDSTATE_H

#include "game/SGameResult.h"
#include "states/IGameState.h"

#include <IGUIEditBox.h>
#include <IGUIImage.h>
#include <IGUIStaticText.h>
#include <ISceneManager.h>

#include <string>

class CScoreBook;

//! The screen a game ends on, over the sky. "Game over" on a cold panel with the
//! points, kills, level reached and difficulty; a victory on a warm panel with a
//! picture of its own, the levels cleared on which difficulty, the points and
//! the kills. When the points make the
//! high-score table, a box for the player's name holds the keyboard focus:
//! Enter keeps the game in the table and the file (with no name typed, the
//! screen says to type one first), Escape leaves it out. Then
//! the table, the new game highlighted; any key goes to a new main menu. The
//! game-over sound or the victory's fanfare comes with the screen, and the menu's music.
//!
//! For a moment after it opens and after the name is kept, keys are let go by:
//! the fire key still held from the game must not type a name or leave at once.
class CGameEndState : public IGameState {
public:
  enum EKind { GameOver, Victory };
  enum EPhase { Naming, Table };

  CGameEndState(EKind kind, const SGameResult& result, CScoreBook& scores);

  bool OnEvent(const irr::SEvent& event) override;
  bool load(irr::scene::ISceneManager* sceneManager) override;
  void draw() override;
  void update(const irr::u32& elapsedMs) override;

  EPhase getPhase() const { return _phase; }
  //! Whether keys are taken now (the moment after opening or naming has passed).
  bool takesKeys() const { return _quietMs == 0; }
  //! Where the game stands in the table: -1 when it is not in it.
  int getRank() const { return _rank; }
  //! The line that tells the player what to do while naming; null in the table.
  const irr::gui::IGUIStaticText* getNamePrompt() const { return _namePrompt; }
  //! The victory's picture; null on the game-over screen (or when the picture is missing).
  const irr::gui::IGUIImage* getPicture() const { return _picture; }

  static const wchar_t* const NamePrompt;
  //! The prompt after Enter with no name.
  static const wchar_t* const EmptyNamePrompt;

  //! How long keys are let go by when the screen opens and after the name is kept.
  static constexpr irr::u32 QuietMs = 700;

private:
  //! Builds the panel for the phase, afresh.
  void build();
  //! Keeps the typed name; an empty one keeps the box waiting and the prompt says so.
  void keepName();
  void showTable();

  enum ERequest { None, KeepName, LeaveOut };

  EKind _kind;
  SGameResult _result;
  CScoreBook& _scores;
  EPhase _phase = Naming;
  int _rank = -1;
  //! Why the table could not be written, shown on the screen.
  std::string _writeProblem;
  irr::u32 _quietMs = QuietMs;
  bool _leaving = false;
  ERequest _request = None;
  irr::gui::IGUIEditBox* _nameBox = nullptr;
  //! The line above the name box, which says what to do when Enter came with no name.
  irr::gui::IGUIStaticText* _namePrompt = nullptr;
  irr::gui::IGUIImage* _picture = nullptr;
};

#endif
