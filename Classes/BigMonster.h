// The big monster at the field's centre: a top-kind monster (id 30) whose
// "earn" is the running sum of everything fused into it. It starts at scale
// 1.5 and grows by 0.05 with each addition until its scale reaches 2.3.
//
// The sum is kept as a big integer and written as text only when "earn" is
// read, so feeding it a huge advent costs no decimal conversion.
#pragma once

#include <string>

#include "GameCalculator.h"
#include "Monster.h"

class BigMonster : public Monster {
  public:
    static constexpr int kKind = 30;

    // Null when the frame "Monster_30.png" is missing.
    static BigMonster* create();
    BigMonster() = default;

    bool init() override;
    // Adds a big number to "earn" and grows while the scale is below 2.3.
    void addEarn(const std::string& earn);
    void addEarn(const GameCalculator::BigInt& earn);
    const std::string& getEarn() const override;
    void setEarn(const std::string& earn) override;

  private:
    GameCalculator::BigInt sum_;
    mutable std::string sumText_ = "0";
    mutable bool sumTextStale_ = false;
};
