#include "Drucken.h"

#include <QPrinter>

QString DruckeProtokoll(QPrinter&, const TProtokoll&, std::int32_t) {
    return {};
}
