#pragma once

#include <QtGlobal>

// How much memory a piece of code took at its peak, for tests that bound what hostile input may cost: from
// construction to Crescimento, the growth of the live heap under the address sanitizer (whose quarantine
// keeps freed blocks resident, so the resident set would count every block allocated and freed), else the
// growth of the peak resident set (Linux's VmHWM, reset through clear_refs). One at a time per process.
class TPicoMemoria final
{
public:
    TPicoMemoria();
    ~TPicoMemoria();

    TPicoMemoria(const TPicoMemoria &) = delete;
    TPicoMemoria &operator=(const TPicoMemoria &) = delete;

    qint64 Crescimento() const;

private:
    qint64 FAntes = 0;
};
