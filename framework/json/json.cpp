#include "framework/json/json.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(AInicio, ATamanho) ((void)(AInicio), (void)(ATamanho))
#define ASAN_UNPOISON_MEMORY_REGION(AInicio, ATamanho) ((void)(AInicio), (void)(ATamanho))
#endif

namespace {

// Objects up to this size are searched member by member; a larger one keeps an index, so neither the reader
// (which checks every new name) nor a lookup grows quadratic with objects of thousands of members.
constexpr qsizetype LimiteBuscaLinear = 8;
// The same for a read object, whose names are compared as bytes: a register row of a few dozen members is
// cheaper to scan than to index.
constexpr quint32 LimiteBuscaLinearLido = 32;

[[noreturn]] void LevantarTipoValor()
{
    throw EJSONParseException(QStringLiteral("O valor JSON não é do tipo esperado."));
}

bool EhDigito(QChar AChar)
{
    return AChar.unicode() >= u'0' && AChar.unicode() <= u'9';
}

// RFC 8259 number grammar: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool EhNumeroJSON(const QString &ATexto)
{
    const qsizetype n = ATexto.size();
    qsizetype i = 0;
    const auto digitos = [&] {
        const qsizetype inicio = i;
        while (i < n && EhDigito(ATexto.at(i)))
            ++i;
        return i > inicio;
    };
    if (i < n && ATexto.at(i) == u'-')
        ++i;
    if (i < n && ATexto.at(i) == u'0')
        ++i;
    else if (!(i < n && EhDigito(ATexto.at(i)) && digitos()))
        return false;
    if (i < n && ATexto.at(i) == u'.') {
        ++i;
        if (!digitos())
            return false;
    }
    if (i < n && (ATexto.at(i) == u'e' || ATexto.at(i) == u'E')) {
        ++i;
        if (i < n && (ATexto.at(i) == u'+' || ATexto.at(i) == u'-'))
            ++i;
        if (!digitos())
            return false;
    }
    return i == n;
}

} // namespace

namespace {

enum EMarcaJSON : quint8
{
    MarcaVerdadeiro = 1,     // a boolean's value
    MarcaNomesRepetidos = 2, // an object holding a name more than once
    MarcaSemSinal = 4,       // a whole number held as an unsigned 64-bit value
    MarcaNumeroTexto = 8     // a number held as text (in the document's texts, or in TDados)
};

// Whether the UTF-8 text at AUtf8 is ANome, without making text of it; names are nearly always ASCII.
bool NomeIgual(const char *AUtf8, qsizetype ATamanho, QStringView ANome)
{
    if (ATamanho < ANome.size())
        return false; // each UTF-16 unit takes at least one UTF-8 byte
    for (qsizetype i = 0; i < ATamanho; ++i) {
        const uchar c = uchar(AUtf8[i]);
        if (c >= 0x80)
            return QString::fromUtf8(AUtf8, ATamanho) == ANome;
        if (i >= ANome.size() || ANome.at(i).unicode() != c)
            return false;
    }
    return ATamanho == ANome.size();
}

// Where the last search among a read object's members found one (the object by its first pair), on this
// thread: documents may be read on several.
struct TUltimaBuscaMembro
{
    const void *Pares = nullptr;
    quint32 Proximo = 0;
};
thread_local TUltimaBuscaMembro GUltimaBusca;

// The reader's texts are valid UTF-8 (it refuses any other). QString::fromUtf8 would drop a leading U+FEFF,
// which inside a JSON string is a character like any other; only a text that starts with one needs the
// slower decoder.
QString TextoDeUtf8(const char *ATexto, qsizetype ATamanho)
{
    if (ATamanho < 3 || std::memcmp(ATexto, "\xEF\xBB\xBF", 3) != 0)
        return QString::fromUtf8(ATexto, ATamanho);
    QStringDecoder decodificador(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                             QStringConverter::Flag::Stateless);
    return decodificador(QByteArrayView(ATexto, ATamanho));
}

} // namespace

struct TJSONValor::TDados
{
    std::atomic<qint32> Referencias{1};
    QString Texto; // the text of a string, or the raw text of a number
    QList<TJSONValor> Itens;
    QList<TJSONMembro> Membros;
    // First position of each name, only once the object outgrows the linear search. The views point into the
    // names held by Membros: names are never changed, and a copy of this record shares their buffers, so the
    // views stay valid for as long as the record that holds them.
    QHash<QStringView, qsizetype> Indice;

    TDados() = default;
    TDados(const TDados &AOutro)
        : Texto(AOutro.Texto)
        , Itens(AOutro.Itens)
        , Membros(AOutro.Membros)
        , Indice(AOutro.Indice)
    {}
};

namespace {

// The memory of the documents freed, kept for the next ones. The allocator gives a block this large a mapping
// of its own and returns it to the system when it is freed, so a large answer read again and again (a list's
// F5, a document opened anew) had every page of its document faulted in and zeroed by the kernel again at
// each reading: about 1,500 pages for a 20,000-row list, a tenth of its F5. Blocks from 256 KiB up are kept,
// at most four and 64 MiB in all (the oldest go first), and one is taken for a document that needs at least a
// quarter of it. Documents are freed on any thread.
class TReservaBlocos final
{
public:
    static TReservaBlocos &Instancia()
    {
        // Never destroyed: a document may be freed while the program ends.
        static TReservaBlocos *reserva = new TReservaBlocos;
        return *reserva;
    }

    char *Obter(std::size_t ATamanho, std::size_t &ACapacidade)
    {
        ACapacidade = ATamanho;
        if (ATamanho >= Minimo) {
            const std::lock_guard<std::mutex> bloqueio(FBloqueio);
            auto escolhido = FBlocos.end();
            for (auto bloco = FBlocos.begin(); bloco != FBlocos.end(); ++bloco) {
                if (bloco->Capacidade >= ATamanho && bloco->Capacidade / 4 <= ATamanho &&
                    (escolhido == FBlocos.end() || bloco->Capacidade < escolhido->Capacidade))
                    escolhido = bloco;
            }
            if (escolhido != FBlocos.end()) {
                char *dados = escolhido->Dados;
                ACapacidade = escolhido->Capacidade;
                ASAN_UNPOISON_MEMORY_REGION(dados, ACapacidade);
                FTotal -= ACapacidade;
                FBlocos.erase(escolhido);
                return dados;
            }
        }
        return static_cast<char *>(::operator new(ATamanho));
    }

    void Devolver(char *ABloco, std::size_t ACapacidade)
    {
        if (ACapacidade < Minimo || ACapacidade > Maximo) {
            ::operator delete(ABloco);
            return;
        }
        std::vector<char *> liberar;
        {
            const std::lock_guard<std::mutex> bloqueio(FBloqueio);
            // A value read after its document was freed is still caught where the sanitizer watches.
            ASAN_POISON_MEMORY_REGION(ABloco, ACapacidade);
            FBlocos.push_back({ABloco, ACapacidade});
            FTotal += ACapacidade;
            while (FBlocos.size() > MaximoBlocos || FTotal > Maximo) {
                ASAN_UNPOISON_MEMORY_REGION(FBlocos.front().Dados, FBlocos.front().Capacidade);
                liberar.push_back(FBlocos.front().Dados);
                FTotal -= FBlocos.front().Capacidade;
                FBlocos.erase(FBlocos.begin());
            }
        }
        for (char *bloco : liberar)
            ::operator delete(bloco);
    }

private:
    static constexpr std::size_t Minimo = 256 * 1024;
    static constexpr std::size_t Maximo = 64 * 1024 * 1024;
    static constexpr std::size_t MaximoBlocos = 4;

    struct TBloco
    {
        char *Dados;
        std::size_t Capacidade;
    };
    std::mutex FBloqueio;
    std::vector<TBloco> FBlocos; // the oldest first
    std::size_t FTotal = 0;
};

} // namespace

// Everything one read answer holds: its values side by side (a container's children in one run, an object's
// as name and value pairs), their texts as UTF-8 in one buffer, and the name index of each large object.
struct TJSONValor::TDocumento
{
    std::atomic<qint64> Referencias{0};
    // One block, taken once before reading: the values, then the texts.
    char *Bloco = nullptr;
    std::size_t Capacidade = 0;
    // Raw storage: every place is constructed when the reader writes it, and the values there own nothing
    // (they are EForma::No), so they are neither zeroed first nor destroyed one by one.
    TJSONValor *Nos = nullptr;
    // Texts as UTF-8; the block never moves, so views into it stay valid.
    char *Textos = nullptr;
    // By the object's first child index: an open-addressing table of each name's first member position
    // (plus one; 0 is a free slot), its size a power of two. Four bytes a slot, so an object of many short
    // names costs little more than its members: a node-based map took about as much again as the document.
    std::unordered_map<quint32, std::vector<quint32>> Indices;

    TDocumento() = default;
    TDocumento(const TDocumento &) = delete;
    TDocumento &operator=(const TDocumento &) = delete;
    ~TDocumento()
    {
        if (Bloco)
            TReservaBlocos::Instancia().Devolver(Bloco, Capacidade);
    }

    const char *Texto(const TJSONValor &AValor) const { return Textos + AValor.FA; }

    std::string_view Nome(const TJSONValor *APares, quint32 AMembro) const
    {
        const TJSONValor &nome = APares[2 * AMembro];
        return std::string_view(Texto(nome), nome.FB);
    }

    // The slot of ANome in ATabela, the index of the object whose members start at APares: the one holding
    // its position, or the free one where it would go.
    std::size_t Lugar(const std::vector<quint32> &ATabela, const TJSONValor *APares,
                      std::string_view ANome) const
    {
        const std::size_t mascara = ATabela.size() - 1;
        for (std::size_t i = std::hash<std::string_view>{}(ANome)&mascara;; i = (i + 1) & mascara) {
            if (ATabela[i] == 0 || Nome(APares, ATabela[i] - 1) == ANome)
                return i;
        }
    }
};

TJSONValor::TJSONValor(const TJSONValor &AOutro)
    : FPonteiro(AOutro.FPonteiro)
    , FA(AOutro.FA)
    , FB(AOutro.FB)
    , FTipo(AOutro.FTipo)
    , FForma(AOutro.FForma == EForma::No ? EForma::Documento : AOutro.FForma)
    , FMarcas(AOutro.FMarcas)
{
    Referenciar();
}

TJSONValor::TJSONValor(TJSONValor &&AOutro) noexcept
{
    *this = std::move(AOutro);
}

TJSONValor &TJSONValor::operator=(const TJSONValor &AOutro)
{
    if (this != &AOutro) {
        TJSONValor copia(AOutro);
        *this = std::move(copia);
    }
    return *this;
}

TJSONValor &TJSONValor::operator=(TJSONValor &&AOutro) noexcept
{
    if (this == &AOutro)
        return *this;
    Liberar();
    FPonteiro = AOutro.FPonteiro;
    FA = AOutro.FA;
    FB = AOutro.FB;
    FTipo = AOutro.FTipo;
    FForma = AOutro.FForma;
    FMarcas = AOutro.FMarcas;
    // A value inside a document is owned by it and stays there: taking it takes a reference on the document.
    if (FForma == EForma::No) {
        FForma = EForma::Documento;
        Referenciar();
    } else {
        AOutro.FPonteiro = nullptr;
        AOutro.FForma = EForma::Imediato;
        AOutro.FTipo = quint8(TTipoJSON::Nulo);
    }
    return *this;
}

TJSONValor::~TJSONValor()
{
    Liberar();
}

void TJSONValor::Referenciar()
{
    if (FForma == EForma::Dados)
        Dados()->Referencias.fetch_add(1, std::memory_order_relaxed);
    else if (FForma == EForma::Documento)
        Documento()->Referencias.fetch_add(1, std::memory_order_relaxed);
}

void TJSONValor::Liberar()
{
    if (FForma == EForma::Dados) {
        if (Dados()->Referencias.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete Dados();
    } else if (FForma == EForma::Documento) {
        if (Documento()->Referencias.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete Documento();
    }
    FPonteiro = nullptr;
    FForma = EForma::Imediato;
}

TJSONValor TJSONValor::Nulo()
{
    return TJSONValor();
}

TJSONValor TJSONValor::Booleano(bool AValor)
{
    TJSONValor valor;
    valor.FTipo = quint8(TTipoJSON::Booleano);
    valor.FMarcas = AValor ? MarcaVerdadeiro : 0;
    return valor;
}

TJSONValor TJSONValor::Inteiro(qint64 AValor)
{
    TJSONValor valor;
    valor.FTipo = quint8(TTipoJSON::Numero);
    valor.FA = quint32(quint64(AValor));
    valor.FB = quint32(quint64(AValor) >> 32);
    return valor;
}

TJSONValor TJSONValor::NumeroBruto(const QString &ATexto)
{
    // The writer copies this text into the output as it stands; bad text here would corrupt the document.
    if (!EhNumeroJSON(ATexto))
        throw EArgumentException(
            Formatar(QStringLiteral("O texto \"%s\" não é um número JSON válido."), ATexto));
    TJSONValor valor;
    valor.FPonteiro = new TDados;
    valor.FForma = EForma::Dados;
    valor.FTipo = quint8(TTipoJSON::Numero);
    valor.FMarcas = MarcaNumeroTexto;
    valor.Dados()->Texto = ATexto;
    return valor;
}

TJSONValor TJSONValor::Texto(const QString &AValor)
{
    TJSONValor valor;
    valor.FPonteiro = new TDados;
    valor.FForma = EForma::Dados;
    valor.FTipo = quint8(TTipoJSON::Texto);
    valor.Dados()->Texto = AValor;
    return valor;
}

TJSONValor TJSONValor::Lista()
{
    TJSONValor valor;
    valor.FPonteiro = new TDados;
    valor.FForma = EForma::Dados;
    valor.FTipo = quint8(TTipoJSON::Lista);
    return valor;
}

TJSONValor TJSONValor::Objeto()
{
    TJSONValor valor;
    valor.FPonteiro = new TDados;
    valor.FForma = EForma::Dados;
    valor.FTipo = quint8(TTipoJSON::Objeto);
    return valor;
}

bool TJSONValor::ValorBooleano() const
{
    if (!EhBooleano())
        LevantarTipoValor();
    return FMarcas & MarcaVerdadeiro;
}

QString TJSONValor::TextoNumero() const
{
    if (!EhNumero())
        LevantarTipoValor();
    if (FMarcas & MarcaNumeroTexto) {
        if (FForma == EForma::Dados)
            return Dados()->Texto;
        return QString::fromLatin1(Documento()->Texto(*this), FB);
    }
    const quint64 bits = (quint64(FB) << 32) | FA;
    return (FMarcas & MarcaSemSinal) ? QString::number(bits) : QString::number(qint64(bits));
}

QString TJSONValor::ValorTexto() const
{
    if (!EhTexto())
        LevantarTipoValor();
    if (FForma == EForma::Dados)
        return Dados()->Texto;
    return TextoDeUtf8(Documento()->Texto(*this), FB);
}

bool TJSONValor::TentarInteiro(qint64 &AValor) const
{
    if (!EhNumero())
        return false;
    if (!(FMarcas & MarcaNumeroTexto)) {
        const quint64 bits = (quint64(FB) << 32) | FA;
        if ((FMarcas & MarcaSemSinal) && bits > quint64(std::numeric_limits<qint64>::max()))
            return false;
        AValor = qint64(bits);
        return true;
    }
    const QString texto = TextoNumero();
    if (texto.contains(u'.') || texto.contains(u'e') || texto.contains(u'E'))
        return false;
    // The text is already known to be "-?digits", so the conversion only has the range left to refuse.
    bool ok = false;
    const qint64 valor = texto.toLongLong(&ok, 10);
    if (!ok)
        return false;
    AValor = valor;
    return true;
}

TItensJSON TJSONValor::Itens() const
{
    if (!EhLista())
        LevantarTipoValor();
    if (FForma == EForma::Dados)
        return TItensJSON(Dados()->Itens.constData(), Dados()->Itens.size());
    return TItensJSON(Documento()->Nos + FA, FB);
}

TJSONValor &TJSONValor::AdicionarItem(const TJSONValor &AValor)
{
    if (!EhLista())
        throw EInvalidOpException(QStringLiteral("Só é possível adicionar itens a uma lista JSON."));
    const TJSONValor item = AValor; // AValor may live in this list, which changes below
    Destacar();
    Dados()->Itens.append(item);
    return Dados()->Itens.last();
}

TMembrosJSON TJSONValor::Membros() const
{
    if (!EhObjeto())
        LevantarTipoValor();
    if (FForma == EForma::Dados)
        return TMembrosJSON(Dados()->Membros.constData(), nullptr, Dados()->Membros.size());
    return TMembrosJSON(nullptr, Documento()->Nos + FA, FB);
}

const TJSONValor *TJSONValor::Membro(QStringView ANome) const
{
    if (!EhObjeto())
        return nullptr;
    if (FForma == EForma::Dados) {
        const TDados &dados = *Dados();
        if (!dados.Indice.isEmpty()) {
            const auto it = dados.Indice.constFind(ANome);
            return it == dados.Indice.cend() ? nullptr : &dados.Membros.at(it.value()).Valor;
        }
        for (const TJSONMembro &membro : dados.Membros) {
            if (membro.Nome == ANome)
                return &membro.Valor;
        }
        return nullptr;
    }
    const TDocumento &documento = *Documento();
    const TJSONValor *pares = documento.Nos + FA;
    if (FB > LimiteBuscaLinearLido) {
        const auto indice = documento.Indices.find(FA);
        if (indice != documento.Indices.end()) {
            const QByteArray utf8 = ANome.toUtf8();
            const std::vector<quint32> &tabela = indice->second;
            const quint32 slot =
                tabela[documento.Lugar(tabela, pares, std::string_view(utf8.constData(), utf8.size()))];
            if (slot == 0)
                return nullptr;
            const TJSONValor &nome = pares[2 * (slot - 1)];
            // A name with a lone surrogate converts to a replacement character and must not match one.
            return NomeIgual(documento.Texto(nome), nome.FB, ANome) ? &pares[2 * slot - 1] : nullptr;
        }
    }
    // Readers look members up mostly in the order they were written, so the search starts after the member
    // the last search in this object found, and goes round. Where it starts changes nothing but the cost,
    // except among repeated names, where the first must be found: those objects are searched from the start.
    quint32 inicio = 0;
    if (!(FMarcas & MarcaNomesRepetidos) && GUltimaBusca.Pares == pares && GUltimaBusca.Proximo < FB)
        inicio = GUltimaBusca.Proximo;
    for (quint32 k = 0, i = inicio; k < FB; ++k, i = i + 1 == FB ? 0 : i + 1) {
        const TJSONValor &nome = pares[2 * i];
        if (NomeIgual(documento.Texto(nome), nome.FB, ANome)) {
            GUltimaBusca = {pares, i + 1};
            return &pares[2 * i + 1];
        }
    }
    return nullptr;
}

TJSONValor &TJSONValor::AdicionarMembro(const QString &ANome, const TJSONValor &AValor)
{
    if (!EhObjeto())
        throw EInvalidOpException(QStringLiteral("Só é possível adicionar membros a um objeto JSON."));
    const TJSONValor membroNovo = AValor; // AValor may live in this object, which changes below
    Destacar();
    TDados &dados = *Dados();
    dados.Membros.append(TJSONMembro{ANome, membroNovo});
    const qsizetype ultimo = dados.Membros.size() - 1;
    // Answers false when the name at APosicao was already indexed (the index keeps the first).
    const auto indexar = [&dados](qsizetype APosicao) {
        const QStringView nome = dados.Membros.at(APosicao).Nome;
        if (dados.Indice.contains(nome))
            return false;
        dados.Indice.insert(nome, APosicao);
        return true;
    };
    bool repetido = false;
    if (dados.Indice.isEmpty() && ultimo < LimiteBuscaLinear) {
        const QString &nome = dados.Membros.at(ultimo).Nome;
        for (qsizetype i = 0; i < ultimo && !repetido; ++i)
            repetido = dados.Membros.at(i).Nome == nome;
    } else {
        if (dados.Indice.isEmpty()) {
            dados.Indice.reserve(ultimo * 2);
            for (qsizetype i = 0; i < ultimo; ++i)
                indexar(i);
        }
        repetido = !indexar(ultimo);
    }
    if (repetido)
        FMarcas |= MarcaNomesRepetidos;
    return dados.Membros.last().Valor;
}

bool TJSONValor::PossuiNomesRepetidos() const
{
    return EhObjeto() && (FMarcas & MarcaNomesRepetidos);
}

void TJSONValor::Destacar()
{
    if (FForma == EForma::Dados) {
        if (Dados()->Referencias.load(std::memory_order_acquire) > 1) {
            auto *copia = new TDados(*Dados());
            Liberar();
            FPonteiro = copia;
            FForma = EForma::Dados;
        }
        return;
    }
    if (FForma != EForma::Documento && FForma != EForma::No)
        return;
    // A read container about to change: its children become a record of its own, each still a handle on the
    // document, so only this level is copied.
    TJSONValor proprio = EhLista() ? Lista() : Objeto();
    if (EhLista()) {
        const TItensJSON itens = Itens();
        proprio.Dados()->Itens.reserve(itens.size());
        for (const TJSONValor &item : itens)
            proprio.Dados()->Itens.append(item);
    } else {
        for (const TJSONMembro &membro : Membros())
            proprio.AdicionarMembro(membro.Nome, membro.Valor);
    }
    *this = std::move(proprio);
}

TJSONMembro TMembrosJSON::TIterador::operator*() const
{
    if (FMembro)
        return *FMembro;
    return TJSONMembro{FPar[0].ValorTexto(), FPar[1]};
}

TMembrosJSON::TIterador &TMembrosJSON::TIterador::operator++()
{
    if (FMembro)
        ++FMembro;
    else
        FPar += 2;
    return *this;
}

TJSONMembro TMembrosJSON::at(qsizetype AIndice) const
{
    Q_ASSERT(AIndice >= 0 && AIndice < FTamanho);
    if (FMembros)
        return FMembros[AIndice];
    return TJSONMembro{FPares[2 * AIndice].ValorTexto(), FPares[2 * AIndice + 1]};
}

// -----------------------------------------------------------------------------------------------------------
// Reading
//
// The reader is a lexer and parser of its own, in two passes over the bytes. The first finds each
// container's count of children, so the document is sized once and every value is written once, in place;
// the second reads the grammar and writes the values. A position in a message counts bytes from 1 (the end
// of the input is one past its last byte) and names the last byte read: the end of a token that may not stand
// there, or the byte where a token went wrong.

namespace {

QString MensagemPosicaoInvalida(qint64 APosicao)
{
    return Formatar(QStringLiteral("O JSON é inválido na posição %d."), APosicao);
}

QString MensagemBOMRecusado()
{
    return QStringLiteral("O JSON começa com uma marca de ordem de bytes (BOM), que não é aceita.");
}

QString MensagemUtf8Invalido()
{
    return QStringLiteral("O JSON não está em UTF-8 válido.");
}

// Length of the well-formed UTF-8 sequence at ABytes (RFC 3629: no overlong forms, no encoded surrogates,
// nothing above U+10FFFF), or 0 when the bytes there are not one.
qsizetype ComprimentoSequenciaUtf8(const uchar *ABytes, const uchar *AFim)
{
    const uchar b0 = ABytes[0];
    qsizetype comprimento = 0;
    uchar minimo = 0x80;
    uchar maximo = 0xBF; // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        comprimento = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        comprimento = 3;
        if (b0 == 0xE0)
            minimo = 0xA0;
        else if (b0 == 0xED)
            maximo = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        comprimento = 4;
        if (b0 == 0xF0)
            minimo = 0x90;
        else if (b0 == 0xF4)
            maximo = 0x8F;
    } else {
        return 0;
    }
    if (AFim - ABytes < comprimento)
        return 0;
    const uchar b1 = ABytes[1];
    if (b1 < minimo || b1 > maximo)
        return 0;
    for (qsizetype i = 2; i < comprimento; ++i) {
        if (ABytes[i] < 0x80 || ABytes[i] > 0xBF)
            return 0;
    }
    return comprimento;
}

// Why a refused text is refused, when the reason lies in its bytes rather than its grammar: invalid UTF-8
// or a NUL byte anywhere, the first one met, answering false with its message. Asked only once the text was
// refused, so that a text is refused for this wherever the bytes lie, also past a grammar error.
bool BytesValidos(const QByteArray &ABytes, qsizetype AInicio, QString &AErro, TFalhaLeituraJSON &AFalha)
{
    const auto *bytes = reinterpret_cast<const uchar *>(ABytes.constData());
    const uchar *fim = bytes + ABytes.size();
    for (const uchar *p = bytes + AInicio; p < fim;) {
        if (*p == 0) {
            AErro = MensagemPosicaoInvalida(p - bytes + 1);
            return false;
        }
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const qsizetype comprimento = ComprimentoSequenciaUtf8(p, fim);
        if (comprimento == 0) {
            AErro = MensagemUtf8Invalido();
            AFalha = TFalhaLeituraJSON::Utf8Invalido;
            return false;
        }
        p += comprimento;
    }
    return true;
}

// The first quote or backslash at or after AInicio, or AFim. Sixteen bytes at a time where the processor
// has the instructions (every x86-64 has): most of an answer's bytes lie inside its texts.
const uchar *ProximaAspaOuBarra(const uchar *AInicio, const uchar *AFim)
{
#if defined(__SSE2__)
    const __m128i aspas = _mm_set1_epi8('"');
    const __m128i barra = _mm_set1_epi8('\\');
    while (AFim - AInicio >= 16) {
        const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i *>(AInicio));
        const int achados =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bloco, aspas), _mm_cmpeq_epi8(bloco, barra)));
        if (achados != 0)
            return AInicio + __builtin_ctz(unsigned(achados));
        AInicio += 16;
    }
#endif
    while (AInicio < AFim && *AInicio != '"' && *AInicio != '\\')
        ++AInicio;
    return AInicio;
}

// The first byte at or after AInicio that a text cannot copy as it stands (a quote, a backslash, a control
// character, or the start of a multi-byte sequence, to be checked), or AFim.
const uchar *ProximoEspecialDeTexto(const uchar *AInicio, const uchar *AFim)
{
#if defined(__SSE2__)
    const __m128i aspas = _mm_set1_epi8('"');
    const __m128i barra = _mm_set1_epi8('\\');
    const __m128i espaco = _mm_set1_epi8(0x20);
    while (AFim - AInicio >= 16) {
        const __m128i bloco = _mm_loadu_si128(reinterpret_cast<const __m128i *>(AInicio));
        // Signed bytes: 0x20 > b holds for the controls and for every byte from 0x80 on.
        const __m128i especiais =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bloco, aspas), _mm_cmpeq_epi8(bloco, barra)),
                         _mm_cmpgt_epi8(espaco, bloco));
        const int achados = _mm_movemask_epi8(especiais);
        if (achados != 0)
            return AInicio + __builtin_ctz(unsigned(achados));
        AInicio += 16;
    }
#endif
    while (AInicio < AFim) {
        const uchar c = *AInicio;
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80)
            break;
        ++AInicio;
    }
    return AInicio;
}

bool EhDigitoByte(uchar AByte)
{
    return AByte >= '0' && AByte <= '9';
}

} // namespace

// What the first pass learns of the shape: each container's count of direct children (members, in an
// object) in the order the containers open, and the values in all. Named outside the anonymous namespace: the
// document builder, a named class because the value type befriends it, holds one.
struct TFormaJSON
{
    std::vector<quint32> Filhos;
    qint64 Valores = 1; // the root
};

namespace {

// The first pass: a container holds its commas plus one children, or none. Texts are skipped whole. Counting
// stops at a container the parser will refuse (one too deep, or a bracket closing what never opened), since
// the parser stops there too. On a text the parser refuses the counts need only hold for what it reads
// before refusing, and they do: both passes see the same texts and brackets up to there.
void ContarForma(const uchar *AInicio, const uchar *AFim, int AProfundidadeMaxima, TFormaJSON &AForma)
{
    // An open container: its place in AForma.Filhos, its commas, whether anything stands in it, and its kind.
    struct TAberto
    {
        std::size_t Posicao;
        quint32 Virgulas;
        bool Vazio;
        bool Objeto;
    };
    std::vector<TAberto> abertos;
    const auto fechar = [&AForma](const TAberto &AAberto) {
        const quint32 filhos = AAberto.Vazio ? 0 : AAberto.Virgulas + 1;
        AForma.Filhos[AAberto.Posicao] = filhos;
        AForma.Valores += AAberto.Objeto ? 2 * qint64(filhos) : qint64(filhos);
    };
    const auto ocupar = [&abertos] {
        if (!abertos.empty())
            abertos.back().Vazio = false;
    };
    const uchar *p = AInicio;
    while (p < AFim) {
        const uchar c = *p++;
        switch (c) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
            break;
        case ',':
            if (!abertos.empty())
                ++abertos.back().Virgulas;
            break;
        case '"':
            ocupar();
            for (;;) {
                p = ProximaAspaOuBarra(p, AFim);
                if (p == AFim)
                    break;
                if (*p++ == '"')
                    break;
                if (p < AFim)
                    ++p; // the escaped byte
            }
            break;
        case '[':
        case '{':
            ocupar();
            if (qint64(abertos.size()) >= AProfundidadeMaxima) {
                p = AFim;
                break;
            }
            abertos.push_back(TAberto{AForma.Filhos.size(), 0, true, c == '{'});
            AForma.Filhos.push_back(0);
            break;
        case ']':
        case '}':
            if (abertos.empty()) {
                p = AFim;
                break;
            }
            fechar(abertos.back());
            abertos.pop_back();
            break;
        default:
            ocupar();
            break;
        }
    }
    // A text cut short still hands its first values to the parser before it is refused.
    for (const TAberto &aberto : abertos)
        fechar(aberto);
}

} // namespace

// Reads one text into one document. Each container, when it opens, takes the run of places its children
// will fill (their count is known from the first pass), so every value is written once, in place, and the
// document never grows. A member's name is checked against the object's earlier names when its value begins,
// before a container value is read; a scalar value is read whole first.
class TConstrutorDocumentoJSON final
{
public:
    using TDocumento = TJSONValor::TDocumento;

    // ABase: the caller's first byte, from which positions count (a skipped byte-order mark included).
    TConstrutorDocumentoJSON(const TOpcoesLeituraJSON &AOpcoes, const char *ABase, const char *AInicio,
                             const char *AFim, TFormaJSON AForma)
        : FOpcoes(AOpcoes)
        , FBase(reinterpret_cast<const uchar *>(ABase))
        , FP(reinterpret_cast<const uchar *>(AInicio))
        , FFim(reinterpret_cast<const uchar *>(AFim))
        , FForma(std::move(AForma))
        , FDocumento(new TDocumento)
    {
        // A text read takes at most the bytes it was written with, so the input's size bounds them all;
        // pages never written are never given to the process.
        const std::size_t nos = sizeof(TJSONValor) * std::size_t(FForma.Valores);
        FDocumento->Bloco =
            TReservaBlocos::Instancia().Obter(nos + std::size_t(AFim - AInicio) + 1, FDocumento->Capacidade);
        FDocumento->Nos = reinterpret_cast<TJSONValor *>(FDocumento->Bloco);
        FDocumento->Textos = FDocumento->Bloco + nos;
        FTextos = FDocumento->Textos;
        FPrimeiraPosicao = AInicio - ABase + 1;
        FLivre = 1;
    }

    ~TConstrutorDocumentoJSON() { delete FDocumento; }

    // The root, holding the document from now on.
    TJSONValor Raiz()
    {
        TJSONValor raiz(FDocumento->Nos[0]);
        FDocumento = nullptr;
        return raiz;
    }

    const QString &Erro() const { return FErro; }

    // Reads exactly one value and nothing after it but white space.
    bool Ler()
    {
        EToken token = Proximo();
        for (;;) {
            // A value begins with this token.
            switch (token) {
            case EToken::AbreObjeto:
            case EToken::AbreLista: {
                const bool objeto = token == EToken::AbreObjeto;
                if (!Abrir(objeto ? TTipoJSON::Objeto : TTipoJSON::Lista))
                    return false;
                token = Proximo();
                if (token == (objeto ? EToken::FechaObjeto : EToken::FechaLista)) {
                    Fechar();
                    break;
                }
                if (objeto && !LerNome(token))
                    return false;
                continue;
            }
            case EToken::Texto:
                if (!Adicionar(quint8(TTipoJSON::Texto), FInicioTexto, FTamanhoTexto, 0))
                    return false;
                break;
            case EToken::Numero:
                if (!Adicionar(quint8(TTipoJSON::Numero), FNumeroA, FNumeroB, FMarcasNumero))
                    return false;
                break;
            case EToken::Verdadeiro:
            case EToken::Falso:
                if (!Adicionar(quint8(TTipoJSON::Booleano), 0, 0,
                               token == EToken::Verdadeiro ? MarcaVerdadeiro : 0))
                    return false;
                break;
            case EToken::Nulo:
                if (!Adicionar(quint8(TTipoJSON::Nulo), 0, 0, 0))
                    return false;
                break;
            default:
                return Recusar();
            }
            // After a value: close what ends here, then find where the next value begins.
            for (;;) {
                if (FPilha.empty())
                    return Proximo() == EToken::Fim || Recusar();
                const bool objeto = FPilha.back().Objeto;
                token = Proximo();
                if (token == EToken::Virgula) {
                    token = Proximo();
                    if (objeto && !LerNome(token))
                        return false;
                    break;
                }
                if (token != (objeto ? EToken::FechaObjeto : EToken::FechaLista))
                    return Recusar();
                Fechar();
            }
        }
    }

private:
    enum class EToken : quint8
    {
        Fim,
        AbreLista,
        FechaLista,
        AbreObjeto,
        FechaObjeto,
        DoisPontos,
        Virgula,
        Texto,
        Numero,
        Verdadeiro,
        Falso,
        Nulo,
        Invalido // FPosicao names the byte where it went wrong
    };

    struct TNivel
    {
        quint32 No = 0;      // the container's place
        quint32 Proximo = 0; // the place of its next child
        quint32 Fim = 0;     // one past its run of places
        bool Objeto = false;
        quint32 InicioChave = 0; // of the member whose value comes next, in an object
        quint32 TamanhoChave = 0;
    };

    TJSONValor &No(quint32 APosicao) { return FDocumento->Nos[APosicao]; }

    bool Recusar()
    {
        FErro = MensagemPosicaoInvalida(FPosicao);
        return false;
    }

    // Where a token went wrong: at AByte, or at the end of the input.
    bool Falhar(const uchar *AByte)
    {
        FPosicao = AByte - FBase + 1;
        return false;
    }

    // A member's name (in AToken), its colon, and the first token of its value, left in AToken.
    bool LerNome(EToken &AToken)
    {
        if (AToken != EToken::Texto)
            return Recusar();
        TNivel &nivel = FPilha.back();
        nivel.InicioChave = FInicioTexto;
        nivel.TamanhoChave = FTamanhoTexto;
        if (Proximo() != EToken::DoisPontos)
            return Recusar();
        AToken = Proximo();
        return true;
    }

    EToken Proximo()
    {
        const uchar *p = FP;
        while (p < FFim && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
        if (p == FFim) {
            FP = p;
            FPosicao = FFim - FBase + 1;
            return EToken::Fim;
        }
        FP = p + 1;
        FPosicao = FP - FBase;
        switch (*p) {
        case '[':
            return EToken::AbreLista;
        case ']':
            return EToken::FechaLista;
        case '{':
            return EToken::AbreObjeto;
        case '}':
            return EToken::FechaObjeto;
        case ':':
            return EToken::DoisPontos;
        case ',':
            return EToken::Virgula;
        case '"':
            return LerTexto() ? EToken::Texto : EToken::Invalido;
        case 't':
            return Literal("true", EToken::Verdadeiro);
        case 'f':
            return Literal("false", EToken::Falso);
        case 'n':
            return Literal("null", EToken::Nulo);
        case '-':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            return LerNumero(p) ? EToken::Numero : EToken::Invalido;
        default:
            return EToken::Invalido;
        }
    }

    // The rest of a literal whose first letter was read.
    EToken Literal(std::string_view ATexto, EToken AToken)
    {
        const uchar *p = FP;
        for (std::size_t i = 1; i < ATexto.size(); ++i, ++p) {
            if (p == FFim || *p != uchar(ATexto[i])) {
                Falhar(p);
                return EToken::Invalido;
            }
        }
        FP = p;
        FPosicao = p - FBase;
        return AToken;
    }

    void EscreverUtf8(quint32 ACodigo)
    {
        char *d = FTextos + FUsado;
        if (ACodigo < 0x80) {
            d[0] = char(ACodigo);
            FUsado += 1;
        } else if (ACodigo < 0x800) {
            d[0] = char(0xC0 | (ACodigo >> 6));
            d[1] = char(0x80 | (ACodigo & 0x3F));
            FUsado += 2;
        } else if (ACodigo < 0x10000) {
            d[0] = char(0xE0 | (ACodigo >> 12));
            d[1] = char(0x80 | ((ACodigo >> 6) & 0x3F));
            d[2] = char(0x80 | (ACodigo & 0x3F));
            FUsado += 3;
        } else {
            d[0] = char(0xF0 | (ACodigo >> 18));
            d[1] = char(0x80 | ((ACodigo >> 12) & 0x3F));
            d[2] = char(0x80 | ((ACodigo >> 6) & 0x3F));
            d[3] = char(0x80 | (ACodigo & 0x3F));
            FUsado += 4;
        }
    }

    void Copiar(const uchar *AInicio, const uchar *AFim)
    {
        std::memcpy(FTextos + FUsado, AInicio, std::size_t(AFim - AInicio));
        FUsado += quint32(AFim - AInicio);
    }

    // The four hexadecimal digits after the 'u' at AByte, which is left at the last of them.
    bool LerHexa(const uchar *&AByte, quint32 &ACodigo)
    {
        ACodigo = 0;
        for (int i = 0; i < 4; ++i) {
            ++AByte;
            if (AByte == FFim)
                return Falhar(AByte);
            const uchar c = *AByte;
            quint32 digito = 0;
            if (c >= '0' && c <= '9')
                digito = c - '0';
            else if (c >= 'a' && c <= 'f')
                digito = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digito = c - 'A' + 10;
            else
                return Falhar(AByte);
            ACodigo = (ACodigo << 4) | digito;
        }
        return true;
    }

    // A text whose opening quote was read, decoded as UTF-8 into the document's texts. A surrogate escape
    // must be a high one followed by a low one.
    bool LerTexto()
    {
        const quint32 inicio = FUsado;
        const uchar *p = FP;
        for (;;) {
            const uchar *especial = ProximoEspecialDeTexto(p, FFim);
            Copiar(p, especial);
            p = especial;
            if (p == FFim)
                return Falhar(p);
            const uchar c = *p;
            if (c == '"')
                break;
            if (c >= 0x80) {
                const qsizetype comprimento = ComprimentoSequenciaUtf8(p, FFim);
                if (comprimento == 0)
                    return Falhar(p);
                Copiar(p, p + comprimento);
                p += comprimento;
                continue;
            }
            if (c < 0x20)
                return Falhar(p);
            ++p; // the backslash
            if (p == FFim)
                return Falhar(p);
            char simples = 0;
            switch (*p) {
            case '"':
            case '\\':
            case '/':
                simples = char(*p);
                break;
            case 'b':
                simples = '\b';
                break;
            case 'f':
                simples = '\f';
                break;
            case 'n':
                simples = '\n';
                break;
            case 'r':
                simples = '\r';
                break;
            case 't':
                simples = '\t';
                break;
            case 'u': {
                quint32 codigo = 0;
                if (!LerHexa(p, codigo))
                    return false;
                if (codigo >= 0xD800 && codigo <= 0xDBFF) {
                    ++p;
                    if (p == FFim || *p != '\\')
                        return Falhar(p);
                    ++p;
                    if (p == FFim || *p != 'u')
                        return Falhar(p);
                    quint32 baixo = 0;
                    if (!LerHexa(p, baixo))
                        return false;
                    if (baixo < 0xDC00 || baixo > 0xDFFF)
                        return Falhar(p);
                    codigo = 0x10000 + ((codigo - 0xD800) << 10) + (baixo - 0xDC00);
                } else if (codigo >= 0xDC00 && codigo <= 0xDFFF) {
                    return Falhar(p);
                }
                EscreverUtf8(codigo);
                ++p;
                continue;
            }
            default:
                return Falhar(p);
            }
            FTextos[FUsado++] = simples;
            ++p;
        }
        FP = p + 1;
        FPosicao = FP - FBase;
        FInicioTexto = inicio;
        FTamanhoTexto = FUsado - inicio;
        return true;
    }

    // A number starting at AInicio (RFC 8259). A whole number that fits 64 bits is kept as a number; any
    // other, "-0" included, as the text it was written with, so nothing passes through a double.
    bool LerNumero(const uchar *AInicio)
    {
        const uchar *p = AInicio;
        const bool negativo = *p == '-';
        if (negativo && (++p == FFim || !EhDigitoByte(*p)))
            return Falhar(p);
        quint64 valor = 0;
        bool cabe = true;
        if (*p == '0') {
            ++p;
        } else {
            while (p < FFim && EhDigitoByte(*p)) {
                cabe = cabe && !__builtin_mul_overflow(valor, 10u, &valor) &&
                       !__builtin_add_overflow(valor, quint64(*p - '0'), &valor);
                ++p;
            }
        }
        bool inteiro = true;
        if (p < FFim && *p == '.') {
            inteiro = false;
            if (++p == FFim || !EhDigitoByte(*p))
                return Falhar(p);
            while (p < FFim && EhDigitoByte(*p))
                ++p;
        }
        if (p < FFim && (*p == 'e' || *p == 'E')) {
            inteiro = false;
            ++p;
            if (p < FFim && (*p == '+' || *p == '-'))
                ++p;
            if (p == FFim || !EhDigitoByte(*p))
                return Falhar(p);
            while (p < FFim && EhDigitoByte(*p))
                ++p;
        }
        FP = p;
        FPosicao = p - FBase;
        const quint64 limiteNegativo = quint64(1) << 63;
        if (inteiro && cabe && (!negativo || (valor != 0 && valor <= limiteNegativo))) {
            const quint64 bits = negativo ? 0 - valor : valor;
            FNumeroA = quint32(bits);
            FNumeroB = quint32(bits >> 32);
            FMarcasNumero = negativo ? 0 : MarcaSemSinal;
            return true;
        }
        FNumeroA = FUsado;
        FNumeroB = quint32(p - AInicio);
        FMarcasNumero = MarcaNumeroTexto;
        Copiar(AInicio, p);
        return true;
    }

    // When the first pass counted less than the parser finds, which it never should.
    bool Inesperado()
    {
        FErro = MensagemPosicaoInvalida(FPrimeiraPosicao);
        return false;
    }

    bool Abrir(TTipoJSON ATipo)
    {
        if (qint64(FPilha.size()) >= FOpcoes.ProfundidadeMaxima) {
            FErro = Formatar(QStringLiteral("O JSON excede a profundidade máxima de %d níveis."),
                             FOpcoes.ProfundidadeMaxima);
            return false;
        }
        if (FOrdinalContainer >= FForma.Filhos.size())
            return Inesperado();
        const quint32 filhos = FForma.Filhos[FOrdinalContainer++];
        const qint64 lugares = ATipo == TTipoJSON::Objeto ? 2 * qint64(filhos) : qint64(filhos);
        if (FLivre + lugares > FForma.Valores)
            return Inesperado();
        const quint32 primeiro = quint32(FLivre);
        FLivre += lugares;
        TJSONValor *aberto = Adicionar(quint8(ATipo), primeiro, 0, 0);
        if (!aberto)
            return false;
        TNivel nivel;
        nivel.No = quint32(aberto - FDocumento->Nos);
        nivel.Proximo = primeiro;
        nivel.Fim = quint32(primeiro + lugares);
        nivel.Objeto = ATipo == TTipoJSON::Objeto;
        FPilha.push_back(nivel);
        return true;
    }

    void Fechar()
    {
        const TNivel &nivel = FPilha.back();
        TJSONValor &container = No(nivel.No);
        const quint32 lugares = nivel.Proximo - container.FA;
        container.FB = nivel.Objeto ? lugares / 2 : lugares;
        FPilha.pop_back();
    }
    static void Escrever(TJSONValor &ANo, TDocumento *ADocumento, quint8 ATipo, quint32 AA, quint32 AB,
                         quint8 AMarcas)
    {
        new (&ANo) TJSONValor;
        ANo.FPonteiro = ADocumento;
        ANo.FForma = TJSONValor::EForma::No;
        ANo.FTipo = ATipo;
        ANo.FA = AA;
        ANo.FB = AB;
        ANo.FMarcas = AMarcas;
    }

    // Places a value in the open container (or as the root) and answers where it now lives, or nullptr when a
    // repeated name is refused.
    TJSONValor *Adicionar(quint8 ATipo, quint32 AA, quint32 AB, quint8 AMarcas)
    {
        if (FPilha.empty()) {
            Escrever(No(0), FDocumento, ATipo, AA, AB, AMarcas);
            return &No(0);
        }
        TNivel &nivel = FPilha.back();
        if (!nivel.Objeto) {
            if (nivel.Proximo >= nivel.Fim) {
                Inesperado();
                return nullptr;
            }
            TJSONValor &item = No(nivel.Proximo++);
            Escrever(item, FDocumento, ATipo, AA, AB, AMarcas);
            return &item;
        }
        if (nivel.Fim - nivel.Proximo < 2) {
            Inesperado();
            return nullptr;
        }
        TJSONValor &container = No(nivel.No);
        const quint32 posicao = (nivel.Proximo - container.FA) / 2;
        Escrever(No(nivel.Proximo), FDocumento, quint8(TTipoJSON::Texto), nivel.InicioChave,
                 nivel.TamanhoChave, 0);
        TJSONValor &valor = No(nivel.Proximo + 1);
        Escrever(valor, FDocumento, ATipo, AA, AB, AMarcas);
        nivel.Proximo += 2;
        if (NomeRepetido(container, posicao)) {
            container.FMarcas |= MarcaNomesRepetidos;
            const bool recusar =
                FOpcoes.NomesRepetidos == TNomesRepetidosJSON::RecusarEmTodoNivel ||
                (FOpcoes.NomesRepetidos == TNomesRepetidosJSON::RecusarNoTopo && FPilha.size() == 1);
            if (recusar) {
                FErro = Formatar(QStringLiteral("O JSON possui o membro repetido \"%s\"."),
                                 TextoDeUtf8(FDocumento->Textos + nivel.InicioChave, nivel.TamanhoChave));
                return nullptr;
            }
        }
        return &valor;
    }

    // Whether the member at APosicao repeats an earlier name of AObjeto. Small objects compare names one by
    // one; a larger one keeps an index, so neither reading nor a lookup grows quadratic with its size.
    bool NomeRepetido(const TJSONValor &AObjeto, quint32 APosicao)
    {
        const TJSONValor *pares = FDocumento->Nos + AObjeto.FA;
        const auto nome = [this, pares](quint32 AMembro) {
            const TJSONValor &no = pares[2 * AMembro];
            return std::string_view(FDocumento->Textos + no.FA, no.FB);
        };
        const std::string_view novo = nome(APosicao);
        if (APosicao < LimiteBuscaLinearLido) {
            for (quint32 i = 0; i < APosicao; ++i) {
                if (nome(i) == novo)
                    return true;
            }
            return false;
        }
        std::vector<quint32> &tabela = FDocumento->Indices[AObjeto.FA];
        if (tabela.empty()) {
            // Sized once for every member the object will hold, at most three quarters full.
            const std::size_t membros = (FPilha.back().Fim - AObjeto.FA) / 2;
            std::size_t tamanho = 64;
            while (tamanho * 3 < membros * 4)
                tamanho *= 2;
            tabela.assign(tamanho, 0);
            for (quint32 i = 0; i < APosicao; ++i) {
                quint32 &slot = tabela[FDocumento->Lugar(tabela, pares, nome(i))];
                if (slot == 0)
                    slot = i + 1;
            }
        }
        quint32 &slot = tabela[FDocumento->Lugar(tabela, pares, novo)];
        if (slot != 0)
            return true;
        slot = APosicao + 1;
        return false;
    }

    const TOpcoesLeituraJSON &FOpcoes;
    const uchar *FBase;
    const uchar *FP; // the next byte to read
    const uchar *FFim;
    qint64 FPosicao = 0; // of the last byte read, counted from 1
    qint64 FPrimeiraPosicao = 1;
    TFormaJSON FForma;
    std::size_t FOrdinalContainer = 0;
    qint64 FLivre = 0;
    TDocumento *FDocumento;
    char *FTextos = nullptr;
    quint32 FUsado = 0; // bytes of FTextos written
    std::vector<TNivel> FPilha;
    // The last text token's place in FTextos; the last number token as it goes into its value.
    quint32 FInicioTexto = 0;
    quint32 FTamanhoTexto = 0;
    quint32 FNumeroA = 0;
    quint32 FNumeroB = 0;
    quint8 FMarcasNumero = 0;
    QString FErro;
};

namespace {

// AFalha is Outra unless a failure says otherwise.
bool Ler(const QByteArray &ABytes, const TOpcoesLeituraJSON &AOpcoes, TJSONValor &AValor, QString &AErro,
         TFalhaLeituraJSON &AFalha)
{
    AFalha = TFalhaLeituraJSON::Outra;
    if (ABytes.size() > AOpcoes.LimiteBytes) {
        AErro = Formatar(QStringLiteral("O JSON excede o tamanho máximo de %d bytes."), AOpcoes.LimiteBytes);
        AFalha = TFalhaLeituraJSON::TamanhoExcedido;
        return false;
    }
    // Positions inside a document are 32-bit.
    if (ABytes.size() >= qsizetype(std::numeric_limits<quint32>::max() / 2)) {
        AErro = Formatar(QStringLiteral("O JSON excede o tamanho máximo de %d bytes."),
                         qint64(std::numeric_limits<quint32>::max() / 2) - 1);
        AFalha = TFalhaLeituraJSON::TamanhoExcedido;
        return false;
    }
    qsizetype inicio = 0;
    if (ABytes.startsWith("\xEF\xBB\xBF")) {
        if (!AOpcoes.AceitarBOM) {
            AErro = MensagemBOMRecusado();
            return false;
        }
        inicio = 3;
    }
    const char *base = ABytes.constData();
    const char *fim = base + ABytes.size();
    TFormaJSON forma;
    ContarForma(reinterpret_cast<const uchar *>(base + inicio), reinterpret_cast<const uchar *>(fim),
                AOpcoes.ProfundidadeMaxima, forma);
    TConstrutorDocumentoJSON construtor(AOpcoes, base, base + inicio, fim, std::move(forma));
    if (!construtor.Ler()) {
        if (BytesValidos(ABytes, inicio, AErro, AFalha))
            AErro = construtor.Erro();
        return false;
    }
    AValor = construtor.Raiz();
    AFalha = TFalhaLeituraJSON::Nenhuma;
    return true;
}

} // namespace

TJSONValor LerJSON(const QByteArray &ABytes, const TOpcoesLeituraJSON &AOpcoes)
{
    TJSONValor valor;
    QString erro;
    TFalhaLeituraJSON falha;
    if (!Ler(ABytes, AOpcoes, valor, erro, falha))
        throw EJSONParseException(erro);
    return valor;
}

bool TentarLerJSON(const QByteArray &ABytes, TJSONValor &AValor, const TOpcoesLeituraJSON &AOpcoes)
{
    TFalhaLeituraJSON falha;
    return TentarLerJSON(ABytes, AValor, falha, AOpcoes);
}

bool TentarLerJSON(const QByteArray &ABytes, TJSONValor &AValor, TFalhaLeituraJSON &AFalha,
                   const TOpcoesLeituraJSON &AOpcoes)
{
    TJSONValor valor;
    QString erro;
    if (!Ler(ABytes, AOpcoes, valor, erro, AFalha))
        return false;
    AValor = valor;
    return true;
}

// -----------------------------------------------------------------------------------------------------------
// Writing

namespace {

void EscreverTexto(const QString &ATexto, QByteArray &ASaida)
{
    static constexpr char Hexa[] = "0123456789ABCDEF";
    ASaida.append('"');
    for (const QChar c : ATexto) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            ASaida.append('\\');
            ASaida.append(char(u));
        } else if (u < 0x20 || u >= 0x7F) {
            const char escape[] = {
                '\\', 'u', Hexa[(u >> 12) & 0xF], Hexa[(u >> 8) & 0xF], Hexa[(u >> 4) & 0xF], Hexa[u & 0xF]};
            ASaida.append(escape, sizeof escape);
        } else {
            ASaida.append(char(u));
        }
    }
    ASaida.append('"');
}

void Escrever(const TJSONValor &AValor, QByteArray &ASaida)
{
    switch (AValor.Tipo()) {
    case TTipoJSON::Nulo:
        ASaida.append("null");
        break;
    case TTipoJSON::Booleano:
        ASaida.append(AValor.ValorBooleano() ? "true" : "false");
        break;
    case TTipoJSON::Numero:
        ASaida.append(AValor.TextoNumero().toLatin1());
        break;
    case TTipoJSON::Texto:
        EscreverTexto(AValor.ValorTexto(), ASaida);
        break;
    case TTipoJSON::Lista: {
        ASaida.append('[');
        bool primeiro = true;
        for (const TJSONValor &item : AValor.Itens()) {
            if (!primeiro)
                ASaida.append(',');
            primeiro = false;
            Escrever(item, ASaida);
        }
        ASaida.append(']');
        break;
    }
    case TTipoJSON::Objeto: {
        ASaida.append('{');
        bool primeiro = true;
        for (const TJSONMembro &membro : AValor.Membros()) {
            if (!primeiro)
                ASaida.append(',');
            primeiro = false;
            EscreverTexto(membro.Nome, ASaida);
            ASaida.append(':');
            Escrever(membro.Valor, ASaida);
        }
        ASaida.append('}');
        break;
    }
    }
}

} // namespace

QByteArray EscreverJSON(const TJSONValor &AValor)
{
    QByteArray saida;
    Escrever(AValor, saida);
    return saida;
}

// -----------------------------------------------------------------------------------------------------------
// Required members

namespace {

const TJSONValor &MembroExigido(const TJSONValor &AObjeto, const QString &ANome)
{
    if (!AObjeto.EhObjeto())
        throw EJSONParseException(Formatar(
            QStringLiteral("O membro \"%s\" não pode ser lido porque o JSON não é um objeto."), ANome));
    const TJSONValor *membro = AObjeto.Membro(ANome);
    if (!membro)
        throw EJSONParseException(
            Formatar(QStringLiteral("O membro \"%s\" não foi encontrado no JSON."), ANome));
    return *membro;
}

[[noreturn]] void LevantarTipoMembro(const QString &ANome)
{
    throw EJSONParseException(
        Formatar(QStringLiteral("O membro \"%s\" do JSON não é do tipo esperado."), ANome));
}

qint64 Inteiro64DoMembro(const TJSONValor &AMembro, const QString &ANome)
{
    qint64 valor = 0;
    if (!AMembro.TentarInteiro(valor))
        LevantarTipoMembro(ANome);
    return valor;
}

qint32 InteiroDoMembro(const TJSONValor &AMembro, const QString &ANome)
{
    const qint64 valor = Inteiro64DoMembro(AMembro, ANome);
    if (valor < std::numeric_limits<qint32>::min() || valor > std::numeric_limits<qint32>::max())
        LevantarTipoMembro(ANome);
    return qint32(valor);
}

} // namespace

qint32 LerInteiroJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    return InteiroDoMembro(MembroExigido(AObjeto, ANome), ANome);
}

qint64 LerInteiro64JSON(const TJSONValor &AObjeto, const QString &ANome)
{
    return Inteiro64DoMembro(MembroExigido(AObjeto, ANome), ANome);
}

QString LerTextoJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor &membro = MembroExigido(AObjeto, ANome);
    if (membro.EhNulo())
        return QString();
    if (!membro.EhTexto())
        LevantarTipoMembro(ANome);
    return membro.ValorTexto();
}

bool LerBooleanoJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor &membro = MembroExigido(AObjeto, ANome);
    if (!membro.EhBooleano())
        LevantarTipoMembro(ANome);
    return membro.ValorBooleano();
}

const TJSONValor &LerObjetoJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor &membro = MembroExigido(AObjeto, ANome);
    if (!membro.EhObjeto())
        LevantarTipoMembro(ANome);
    return membro;
}

const TJSONValor &LerListaJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor &membro = MembroExigido(AObjeto, ANome);
    if (!membro.EhLista())
        LevantarTipoMembro(ANome);
    return membro;
}

// -----------------------------------------------------------------------------------------------------------
// Optional members

namespace {

const TJSONValor *MembroOpcional(const TJSONValor &AObjeto, QStringView ANome)
{
    if (!AObjeto.EhObjeto())
        throw EJSONParseException(
            Formatar(QStringLiteral("O membro \"%s\" não pode ser lido porque o JSON não é um objeto."),
                     ANome.toString()));
    return AObjeto.Membro(ANome);
}

// The member when it holds a value of the expected type (not null), nullptr when absent or null; another type
// raises. One lookup each: a line of a long document reads dozens of members.
const TJSONValor *ValorOpcional(const TJSONValor &AObjeto, const QString &ANome, TTipoJSON ATipo)
{
    const TJSONValor *membro = MembroOpcional(AObjeto, ANome);
    if (!membro || membro->EhNulo())
        return nullptr;
    if (membro->Tipo() != ATipo)
        LevantarTipoMembro(ANome);
    return membro;
}

// The member when it holds a value of ATipo, else nullptr (absent, null or of another type).
const TJSONValor *MembroDoTipo(const TJSONValor &AObjeto, QStringView ANome, TTipoJSON ATipo)
{
    const TJSONValor *membro = MembroOpcional(AObjeto, ANome);
    return membro && membro->Tipo() == ATipo ? membro : nullptr;
}

} // namespace

TMembroOpcionalJSON ConsultarMembroJSON(const TJSONValor &AObjeto, QStringView ANome, TTipoJSON ATipo)
{
    const TJSONValor *membro = MembroOpcional(AObjeto, ANome);
    if (!membro)
        return TMembroOpcionalJSON::Ausente;
    if (membro->EhNulo() && ATipo != TTipoJSON::Nulo)
        return TMembroOpcionalJSON::Nulo;
    return membro->Tipo() == ATipo ? TMembroOpcionalJSON::Valor : TMembroOpcionalJSON::OutroTipo;
}

bool LerInteiroOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, qint32 &AValor)
{
    const TJSONValor *membro = ValorOpcional(AObjeto, ANome, TTipoJSON::Numero);
    if (!membro)
        return false;
    AValor = InteiroDoMembro(*membro, ANome);
    return true;
}

bool LerInteiro64OpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, qint64 &AValor)
{
    const TJSONValor *membro = ValorOpcional(AObjeto, ANome, TTipoJSON::Numero);
    if (!membro)
        return false;
    AValor = Inteiro64DoMembro(*membro, ANome);
    return true;
}

bool LerTextoOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, QString &AValor)
{
    const TJSONValor *membro = ValorOpcional(AObjeto, ANome, TTipoJSON::Texto);
    if (!membro)
        return false;
    AValor = membro->ValorTexto();
    return true;
}

bool LerBooleanoOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, bool &AValor)
{
    const TJSONValor *membro = ValorOpcional(AObjeto, ANome, TTipoJSON::Booleano);
    if (!membro)
        return false;
    AValor = membro->ValorBooleano();
    return true;
}

qint32 LerInteiroSeTipadoJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor *membro = MembroDoTipo(AObjeto, ANome, TTipoJSON::Numero);
    return membro ? InteiroDoMembro(*membro, ANome) : 0;
}

qint64 LerInteiro64SeTipadoJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor *membro = MembroDoTipo(AObjeto, ANome, TTipoJSON::Numero);
    return membro ? Inteiro64DoMembro(*membro, ANome) : 0;
}

QString LerTextoSeTipadoJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor *membro = MembroDoTipo(AObjeto, ANome, TTipoJSON::Texto);
    return membro ? membro->ValorTexto() : QString();
}

bool LerBooleanoSeTipadoJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    const TJSONValor *membro = MembroDoTipo(AObjeto, ANome, TTipoJSON::Booleano);
    return membro && membro->ValorBooleano();
}

QString LerTextoLenienteJSON(const TJSONValor &AObjeto, QStringView ANome)
{
    const TJSONValor *membro = AObjeto.EhObjeto() ? AObjeto.Membro(ANome) : nullptr;
    if (!membro)
        return QString();
    switch (membro->Tipo()) {
    case TTipoJSON::Nulo:
        return QString();
    case TTipoJSON::Texto:
        return membro->ValorTexto();
    case TTipoJSON::Numero:
        return membro->TextoNumero();
    case TTipoJSON::Booleano:
        return membro->ValorBooleano() ? QStringLiteral("true") : QStringLiteral("false");
    case TTipoJSON::Lista:
    case TTipoJSON::Objeto:
        break;
    }
    return QString::fromLatin1(EscreverJSON(*membro));
}

const TJSONValor &LerMembroExigidoJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    return MembroExigido(AObjeto, ANome);
}

QString LerTextoOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    QString valor;
    LerTextoOpcionalJSON(AObjeto, ANome, valor);
    return valor;
}

qint64 LerInteiro64OpcionalJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    qint64 valor = 0;
    LerInteiro64OpcionalJSON(AObjeto, ANome, valor);
    return valor;
}
