// One star of an achievement's rating: "Icon_Star_0.png", lit by a
// "Icon_Star_1.png" overlay (tag 2).
#pragma once

#include "engine/render/Sprite.h"

class StarIcon : public engine::Sprite {
  public:
    static constexpr int kLitTag = 2;

    // Null when "Icon_Star_0.png" is missing.
    static StarIcon* create(int id);
    StarIcon() = default;

    virtual bool init(int id);
    virtual int getId() const { return id_; }
    virtual void setId(int id) { id_ = id; }

    // Lights the star; `animate` pops the overlay in over 0.3 s.
    void addYellow(bool animate);

  private:
    int id_ = 0;
};
