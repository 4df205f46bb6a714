#include "engine/ui/TextTyping.h"

#include <cmath>
#include <vector>

#include "engine/ui/Text.h"

namespace engine {
namespace {

/// The length of the tag that starts at `at` (0 when none starts there), and its name with a
/// leading '/' for an end tag.
std::size_t tagAt(std::string_view text, std::size_t at, std::string& name) {
    if (text[at] != '<') return 0;
    const std::size_t close = text.find('>', at);
    if (close == std::string_view::npos) return 0;
    std::string_view inner = text.substr(at + 1, close - at - 1);
    const bool end = !inner.empty() && inner.front() == '/';
    if (end) inner.remove_prefix(1);
    const std::size_t eq = inner.find('=');
    const std::string_view tag = inner.substr(0, eq);
    const bool known = tag == "b" || tag == "i" || tag == "color" || tag == "size";
    const bool valueFits = end ? eq == std::string_view::npos
                               : (tag == "b" || tag == "i") == (eq == std::string_view::npos);
    if (!known || !valueFits) return 0;
    name = (end ? "/" : "") + std::string(tag);
    return close - at + 1;
}

std::size_t charLength(std::string_view text, std::size_t at) {
    std::size_t n = 1;
    while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

}  // namespace

std::size_t typedLength(std::string_view text) {
    std::size_t count = 0;
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t tag = tagAt(text, i, name)) {
            i += tag;
            continue;
        }
        i += charLength(text, i);
        ++count;
    }
    return count;
}

std::string typedPrefix(std::string_view text, std::size_t characters) {
    std::string out;
    std::vector<std::string> open;
    std::size_t shown = 0;
    std::string name;
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t tag = tagAt(text, i, name)) {
            // An end tag right after the last typed character still belongs to it.
            if (shown == characters && name.front() != '/') break;
            out.append(text.substr(i, tag));
            if (name.front() == '/') {
                if (!open.empty() && open.back() == name.substr(1)) open.pop_back();
            } else {
                open.push_back(name);
            }
            i += tag;
            continue;
        }
        if (shown == characters) break;
        const std::size_t n = charLength(text, i);
        out.append(text.substr(i, n));
        i += n;
        ++shown;
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) out += "</" + *it + ">";
    return out;
}

Tween typeText(Text& label, std::string text, float duration) {
    const std::size_t length = typedLength(text);
    Ref<Text> target(label);
    return Tween::progress(label, duration,
                           [target, text = std::move(text), length](float share) {
                               if (!target) return;
                               if (share >= 1.0f) {
                                   target->setText(text);
                                   return;
                               }
                               const auto shown = static_cast<std::size_t>(
                                   std::floor(static_cast<double>(share) * length));
                               target->setText(typedPrefix(text, shown));
                           })
        .setEase(Ease::Linear);
}

}  // namespace engine
