// The app's own start-up hook, called by the engine beside the framework's.
#pragma once

namespace front {

class GameStart {
public:
    /// Runs once when the app starts, before the first scene; the app needs nothing here yet,
    /// but game code of a product hooks its own start-up in at this point.
    static void OnGameStartBefore();
};

}  // namespace front
