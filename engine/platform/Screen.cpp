/*
 * Holds the screen size in two process-wide variables that setSize() replaces. Nobody is notified
 * of a change, so readers must ask again.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {
namespace {

int gWidth = Screen::kDefaultWidth;
int gHeight = Screen::kDefaultHeight;

}  // namespace

int Screen::width() noexcept {
    return gWidth;
}

int Screen::height() noexcept {
    return gHeight;
}

void Screen::setSize(int width, int height) noexcept {
    gWidth = std::max(width, 1);
    gHeight = std::max(height, 1);
}

}  // namespace engine
