#include "front/GameStart.h"

namespace front {

void GameStart::OnGameStartBefore() {}

}  // namespace front
