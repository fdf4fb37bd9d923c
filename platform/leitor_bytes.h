#pragma once

#include <QByteArray>

#include <cstddef>

// Little-endian reads from bytes that come from outside (downloads, files): every read is bounds-checked, so
// a malformed image never makes a reader fault; a read that does not fit answers false.
class TLeitorBytes final
{
public:
    explicit TLeitorBytes(const QByteArray &ABytes)
        : FBytes(ABytes)
    {}

    qint64 Tamanho() const { return FBytes.size(); }
    bool Cabe(quint64 AInicio, quint64 ATamanho) const
    {
        return AInicio <= static_cast<quint64>(FBytes.size()) &&
               ATamanho <= static_cast<quint64>(FBytes.size()) - AInicio;
    }
    bool U16(quint64 AInicio, quint16 &AValor) const { return Ler(AInicio, AValor); }
    bool U32(quint64 AInicio, quint32 &AValor) const { return Ler(AInicio, AValor); }
    bool U64(quint64 AInicio, quint64 &AValor) const { return Ler(AInicio, AValor); }
    QByteArray Trecho(quint64 AInicio, quint64 ATamanho) const
    {
        return Cabe(AInicio, ATamanho)
                   ? FBytes.mid(static_cast<qsizetype>(AInicio), static_cast<qsizetype>(ATamanho))
                   : QByteArray();
    }
    const char *Dados() const { return FBytes.constData(); }
    const QByteArray &Bytes() const { return FBytes; }

private:
    const QByteArray &FBytes; // not owned: the reader lives within the caller's view of the bytes

    template<typename T>
    bool Ler(quint64 AInicio, T &AValor) const
    {
        if (!Cabe(AInicio, sizeof(T)))
            return false;
        const auto *bytes = reinterpret_cast<const unsigned char *>(FBytes.constData() + AInicio);
        quint64 valor = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            valor |= static_cast<quint64>(bytes[i]) << (8 * i); // little-endian whatever the host
        AValor = static_cast<T>(valor);
        return true;
    }
};
