// How many reward movies the desktop hands out, as an ad network would: at
// most `perHour` in any hour and `perDay` in any day (rolling windows). The
// start times of the movies shown live in "movies.json" in the writable
// directory, so restarting the program does not refill the allowance.
// Times come from engine::Clock; one shown "in the future" (the clock was set
// back) still counts.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct MovieLimits {
    int perHour = 6;
    int perDay = 30;
};

class MovieAllowance {
  public:
    explicit MovieAllowance(MovieLimits limits) : limits_(limits) {}
    bool available() const;
    // Counts a movie shown now.
    void record() const;

  private:
    MovieLimits limits_;
};

}  // namespace host
