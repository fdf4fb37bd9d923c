/*
 * Tracks peak memory in one of two ways, chosen at compile time. Under the address sanitizer,
 * allocation hooks keep a live-byte count and its maximum in process-wide atomics; otherwise the
 * kernel's peak figure is read at construction and again in Crescimento, which subtracts.
 */
#include "tests/support/pico_memoria.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void *, size_t),
                                                         void (*)(const volatile void *));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void *);

namespace {

std::atomic<bool> GMedindo{false};
std::atomic<qint64> GVivo{0};
std::atomic<qint64> GPico{0};

void AoAlocar(const volatile void *, size_t ATamanho)
{
    if (!GMedindo)
        return;
    const qint64 vivo = GVivo += qint64(ATamanho);
    qint64 pico = GPico;
    // A failed exchange reloads pico, so the loop ends once another thread has stored a peak at
    // least as high.
    while (vivo > pico && !GPico.compare_exchange_weak(pico, vivo)) {
    }
}

void AoLiberar(const volatile void *APonteiro)
{
    // Blocks older than the measurement count too: freeing 100 old bytes, then allocating 60,
    // leaves GVivo at -40 and GPico at 0.
    if (GMedindo)
        GVivo -= qint64(__sanitizer_get_allocated_size(APonteiro));
}

} // namespace

TPicoMemoria::TPicoMemoria()
{
    // Static, so later instances reuse the hooks instead of installing them again.
    static const int instalados = __sanitizer_install_malloc_and_free_hooks(AoAlocar, AoLiberar);
    Q_UNUSED(instalados);
    GVivo = 0;
    GPico = 0;
    GMedindo = true;
}

TPicoMemoria::~TPicoMemoria()
{
    GMedindo = false;
}

qint64 TPicoMemoria::Crescimento() const
{
    return GPico;
}
#else
namespace {

qint64 PicoResidente()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : status.readAll().split('\n')) {
        // The value is in kB: "VmHWM: 2048 kB" gives 2097152 bytes.
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

TPicoMemoria::TPicoMemoria()
{
    // Without the reset the peak since the start stands: a weaker check, never a false failure.
    QFile limpar(QStringLiteral("/proc/self/clear_refs"));
    if (limpar.open(QIODevice::WriteOnly))
        limpar.write("5");
    // QFile buffers the write; closing delivers it before the baseline is read.
    limpar.close();
    FAntes = PicoResidente();
}

TPicoMemoria::~TPicoMemoria() = default;

qint64 TPicoMemoria::Crescimento() const
{
    return PicoResidente() - FAntes;
}
#endif
