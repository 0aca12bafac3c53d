#include "ClassicNumberScope.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32

namespace {

// A copy of the category's current locale name, or null.
char* currentLocaleName(int category) {
    const char* current = std::setlocale(category, nullptr);
    if (current == nullptr) return nullptr;
    const size_t size = std::strlen(current) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy != nullptr) std::memcpy(copy, current, size);
    return copy;
}

}  // namespace

ClassicNumberScope::ClassicNumberScope() {
    // With per-thread locales on, setlocale acts on this thread only.
    previousMode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    category_ = previousMode_ == -1 ? LC_NUMERIC : LC_ALL;
    previousLocale_ = currentLocaleName(category_);
    // Without the old name the locale could not be given back.
    if (previousLocale_ != nullptr && std::setlocale(category_, "C") != nullptr) active_ = true;
}

ClassicNumberScope::~ClassicNumberScope() {
    if (active_) std::setlocale(category_, previousLocale_);
    std::free(previousLocale_);
    if (previousMode_ != -1) _configthreadlocale(previousMode_);
}

#else

ClassicNumberScope::ClassicNumberScope() {
    locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (classic == static_cast<locale_t>(0)) return;
    locale_t previous = uselocale(classic);
    if (previous == static_cast<locale_t>(0)) {
        freelocale(classic);
        return;
    }
    classic_ = classic;
    previous_ = previous;
    active_ = true;
}

ClassicNumberScope::~ClassicNumberScope() {
    if (!active_) return;
    uselocale(previous_);
    freelocale(classic_);
}

#endif
