#pragma once
// Points OpenAL Soft at the configuration shipped with the program (its short mixing period),
// unless ALSOFT_CONF is already set. Must run before the first OpenAL call of the process;
// safe to call from any thread and more than once.

namespace zk::platform::openal {

void useShippedAlsoftConfig();

}  // namespace zk::platform::openal
