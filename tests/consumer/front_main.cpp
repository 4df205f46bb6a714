// A program on the front through the installed package, linked as the emberfolk edition: the
// edition constant comes from the edition target it links. Exits 0 when it is that edition.
#include <cstdio>
#include <string>

#include "front/Edition.h"
#include "front/Util.h"

int main() {
    const bool emberfolk = front::builtEdition() == front::Edition::Emberfolk;
    const std::string title = front::Util::Instance().GetEmailTitle();
    std::printf("edition %s, mail title %s\n",
                std::string(front::editionName(front::builtEdition())).c_str(), title.c_str());
    return emberfolk && title == "wrenplay_emberfolk" ? 0 : 1;
}
