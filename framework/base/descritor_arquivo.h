#pragma once

#include <cerrno>
#include <utility>

#include <unistd.h>

// A POSIX file descriptor closed on every way out of a scope.
class TDescritor final
{
public:
    explicit TDescritor(int ADescritor)
        : FDescritor(ADescritor)
    {}
    ~TDescritor()
    {
        if (FDescritor >= 0)
            ::close(FDescritor);
    }
    TDescritor(const TDescritor &) = delete;
    TDescritor &operator=(const TDescritor &) = delete;

    int Valor() const { return FDescritor; }
    bool Valido() const { return FDescritor >= 0; }

    // Hands the descriptor over to a longer-lived owner.
    int Liberar() { return std::exchange(FDescritor, -1); }

    // Closes now and reports the error of a close the caller wants to check. Linux releases the descriptor
    // even when close fails with EINTR, so that case is not a failure.
    bool Fechar()
    {
        const int descritor = std::exchange(FDescritor, -1);
        return ::close(descritor) == 0 || errno == EINTR;
    }

private:
    int FDescritor = -1;
};
