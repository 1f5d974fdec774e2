// Posts the player's level and lifetime gold to the two leaderboards.
#pragma once

void postPlayerScores();
