#pragma once

#include <QString>

#include <atomic>

// One operation at a time without waiting: the busy flag (0 or 1) is taken by an atomic compare-and-exchange
// and given back by an atomic exchange however the operation ends. A second taker, from any thread, fails at
// once with TExcecao(AMensagem) and leaves the flag to its holder.
template<class TExcecao>
class TOcupacaoAtomica final
{
public:
    TOcupacaoAtomica(std::atomic<int> &AFlag, const QString &AMensagem)
        : FFlag(AFlag)
    {
        int Esperado = 0;
        if (!FFlag.compare_exchange_strong(Esperado, 1))
            throw TExcecao(AMensagem);
    }
    ~TOcupacaoAtomica() { FFlag.exchange(0); }

    TOcupacaoAtomica(const TOcupacaoAtomica &) = delete;
    TOcupacaoAtomica &operator=(const TOcupacaoAtomica &) = delete;

private:
    std::atomic<int> &FFlag;
};
