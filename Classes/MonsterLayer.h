// The monster picture book: every kind in a grid, undiscovered ones as "?";
// a discovered kind opens a large picture with its name and earnings value.
// It changes no game state. Hidden flags are read when the grid is built.
#pragma once

#include "PictureGridLayer.h"

class MonsterLayer : public PictureGridLayer {
  public:
    static MonsterLayer* create() { return engine::createAutoreleased<MonsterLayer>(); }
    bool init() override;

    void installDescription(int index) override;
    void pressChoiceBtn(engine::MenuItem* item) override;

  protected:
    int cellCount() const override;
    engine::MenuItem* createCell(int index, engine::MenuCallback press) override;
};
