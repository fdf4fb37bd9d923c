#pragma once

#include <QApplication>

// The hourglass stays up only for a call and comes down whatever the call does.
class TCursorAmpulheta final
{
public:
    TCursorAmpulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TCursorAmpulheta() { QApplication::restoreOverrideCursor(); }
    TCursorAmpulheta(const TCursorAmpulheta &) = delete;
    TCursorAmpulheta &operator=(const TCursorAmpulheta &) = delete;
};
