#pragma once

#ifndef _WIN32
#include <locale.h>
#endif

// While an object of this class lives, C formatted input and output on the calling thread
// (fscanf's "%f" and "%s", printf's "%f") follow the C locale, whatever locale the process or
// the thread had set: a host that switched to a decimal-comma locale would otherwise turn
// every "1.5" of a file into 1. The thread gets back the locale it had when the object is
// destroyed; objects nest.
//
// Only the calling thread is switched; the process's locale and every other thread's stay as
// they are. One exception: a Windows C runtime without per-thread locales (the system
// msvcrt.dll) can only switch the numeric category of the whole process, which it then does
// for the life of the object and restores afterwards. When no switch can be made at all,
// active() is false and nothing changes.
class ClassicNumberScope {
  public:
    ClassicNumberScope();
    ~ClassicNumberScope();
    ClassicNumberScope(const ClassicNumberScope&) = delete;
    ClassicNumberScope& operator=(const ClassicNumberScope&) = delete;

    // True when numbers are read under the C locale for the life of the object.
    bool active() const { return active_; }

  private:
    bool active_ = false;
#ifdef _WIN32
    int previousMode_ = -1;           // the thread's per-thread setting, -1: not switched
    int category_ = 0;                // LC_ALL (this thread) or LC_NUMERIC (the process)
    char* previousLocale_ = nullptr;  // the category's locale name before, owned
#else
    locale_t classic_ = static_cast<locale_t>(0);   // made for this scope, owned
    locale_t previous_ = static_cast<locale_t>(0);  // the thread's before (may be the global one)
#endif
};
