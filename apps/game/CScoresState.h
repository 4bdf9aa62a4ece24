#ifndef IVROMEL_GAME_CSCORESSTATE_H
#define IVROMEL_GAME_CSCORESSTATE_H

#include "states/IGameState.h"

#include <ISceneManager.h>

class CScoreBook;

//! The high-score table over the sky, from the main menu's "Scores": any key
//! (or a click) goes back to the menu.
class CScoresState : public IGameState {
public:
  explicit CScoresState(const CScoreBook& scores);

  bool OnEvent(const irr::SEvent& event) override;
  bool load(irr::scene::ISceneManager* sceneManager) override;
  void draw() override;
  void update(const irr::u32&) override {}

private:
  const CScoreBook& _scores;
  //! Set by the first key: a second one before the pop is applied would pop the menu too.
  bool _leaving = false;
};

#endif
