// The `state` command's JSON: what a tester needs to see of the running game.
//
//   scene         the running screen's class name ("MainScene", "BossScene")
//   player        every player-state key with its value (big numbers as text)
//   monsterKinds  [{id, level, hidden}]
//   achievements  [{id, record, goal, goals: [first, second, third]}]
//   field         {monsters: [{kind, x, y}], bigMonster: value or null}
//   labels        [{path: "3/3", text, x, y, visible}] every label on the
//                 running screen, its tag path from the screen's own layer,
//                 its centre in design points, and whether it is shown
//   battle        {bossId, heroHP, bossHP} in a battle, else null
//   alert         the open alert's text, else null
//   sounds        the last sounds played, oldest first (SoundLog)
#pragma once

#include <string>

namespace desktop::script {

std::string stateJson();

}  // namespace desktop::script
