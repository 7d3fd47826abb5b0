#pragma once
// The address phones on the same network reach this machine at: the first IPv4 address of an
// interface that is up and not the loopback, else 127.0.0.1 (then only this machine can).

#include <QString>

namespace syllabeat::remote {

QString lanAddress();

}  // namespace syllabeat::remote
