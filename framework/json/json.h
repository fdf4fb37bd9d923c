#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// A JSON value as the strict reader saw it, and as the writer writes it. Numbers keep their raw text, so
// "1.0" and "1" stay apart and nothing passes through a double; objects keep every member in order,
// repeated names included (a lookup finds the first).
enum class TTipoJSON
{
    Nulo,
    Booleano,
    Numero,
    Texto,
    Lista,
    Objeto
};

class TJSONValor;
struct TJSONMembro;

// The items of a list, read-only and contiguous wherever the list lives; valid while the list does.
class TItensJSON final
{
public:
    TItensJSON() = default;
    TItensJSON(const TJSONValor *AInicio, qsizetype ATamanho)
        : FInicio(AInicio)
        , FTamanho(ATamanho)
    {}

    const TJSONValor *begin() const { return FInicio; }
    const TJSONValor *end() const;
    qsizetype size() const { return FTamanho; }
    qsizetype count() const { return FTamanho; }
    bool isEmpty() const { return FTamanho == 0; }
    bool empty() const { return FTamanho == 0; }
    const TJSONValor &at(qsizetype AIndice) const;
    const TJSONValor &operator[](qsizetype AIndice) const { return at(AIndice); }
    const TJSONValor &first() const { return at(0); }
    const TJSONValor &last() const { return at(FTamanho - 1); }

private:
    const TJSONValor *FInicio = nullptr;
    qsizetype FTamanho = 0;
};

// The members of an object in order, read-only; each one is handed out as a TJSONMembro of its own (the name
// made text on the way), so a loop that only looks members up is better served by TJSONValor::Membro().
class TMembrosJSON final
{
public:
    class TIterador final
    {
    public:
        TIterador(const TJSONMembro *AMembro, const TJSONValor *APar)
            : FMembro(AMembro)
            , FPar(APar)
        {}
        TJSONMembro operator*() const;
        TIterador &operator++();
        bool operator==(const TIterador &AOutro) const = default;

    private:
        const TJSONMembro *FMembro; // an object built in code
        const TJSONValor *FPar;     // a read object: name and value side by side
    };

    TMembrosJSON() = default;
    TMembrosJSON(const TJSONMembro *AMembros, const TJSONValor *APares, qsizetype ATamanho)
        : FMembros(AMembros)
        , FPares(APares)
        , FTamanho(ATamanho)
    {}

    TIterador begin() const { return TIterador(FMembros, FPares); }
    TIterador end() const;
    qsizetype size() const { return FTamanho; }
    qsizetype count() const { return FTamanho; }
    bool isEmpty() const { return FTamanho == 0; }
    TJSONMembro at(qsizetype AIndice) const;
    TJSONMembro first() const;
    TJSONMembro last() const;

private:
    const TJSONMembro *FMembros = nullptr;
    const TJSONValor *FPares = nullptr;
    qsizetype FTamanho = 0;
};

// A value read by LerJSON lives in one document per answer: contiguous values, texts kept as UTF-8 and whole
// numbers as numbers until asked. A read value is a small handle sharing that document; a value built in code
// (and a read one once changed) holds its own copy-on-write record.
class TJSONValor final
{
public:
    TJSONValor() = default; // null
    TJSONValor(const TJSONValor &AOutro);
    TJSONValor(TJSONValor &&AOutro) noexcept;
    TJSONValor &operator=(const TJSONValor &AOutro);
    TJSONValor &operator=(TJSONValor &&AOutro) noexcept;
    ~TJSONValor();

    static TJSONValor Nulo();
    static TJSONValor Booleano(bool AValor);
    static TJSONValor Inteiro(qint64 AValor);
    // Raw number text; the writer writes it as it stands, so it must already be valid JSON number text.
    static TJSONValor NumeroBruto(const QString &ATexto);
    static TJSONValor Texto(const QString &AValor);
    static TJSONValor Lista();
    static TJSONValor Objeto();

    TTipoJSON Tipo() const { return TTipoJSON(FTipo); }
    bool EhNulo() const { return Tipo() == TTipoJSON::Nulo; }
    bool EhBooleano() const { return Tipo() == TTipoJSON::Booleano; }
    bool EhNumero() const { return Tipo() == TTipoJSON::Numero; }
    bool EhTexto() const { return Tipo() == TTipoJSON::Texto; }
    bool EhLista() const { return Tipo() == TTipoJSON::Lista; }
    bool EhObjeto() const { return Tipo() == TTipoJSON::Objeto; }

    // Scalars; asking a value of another type raises EJSONParseException.
    bool ValorBooleano() const;
    QString TextoNumero() const; // the number exactly as written in the input
    QString ValorTexto() const;
    // True when the number is a whole number written without fraction or exponent that fits AValor.
    bool TentarInteiro(qint64 &AValor) const;

    // Lists.
    TItensJSON Itens() const;
    TJSONValor &AdicionarItem(const TJSONValor &AValor);

    // Objects. Membro() answers the first member of that name, or nullptr; the pointer lives as long as this
    // object (unchanged) does.
    TMembrosJSON Membros() const;
    const TJSONValor *Membro(QStringView ANome) const;
    TJSONValor &AdicionarMembro(const QString &ANome, const TJSONValor &AValor);
    // True when this object (not its children) holds a member name more than once.
    bool PossuiNomesRepetidos() const;

private:
    friend class TConstrutorDocumentoJSON;
    struct TDados;
    struct TDocumento;
    enum class EForma : quint8
    {
        Imediato,  // null, a boolean or a whole number, held here
        Dados,     // FPonteiro owns a reference to a TDados
        Documento, // FPonteiro owns a reference to a TDocumento
        No         // a value inside its TDocumento's array, which owns it: holds no reference
    };

    TDocumento *Documento() const { return static_cast<TDocumento *>(FPonteiro); }
    TDados *Dados() const { return static_cast<TDados *>(FPonteiro); }
    void Referenciar();
    void Liberar();
    void Destacar(); // copy on write; a read container becomes a record of its own

    // Imediato: a whole number in FA (low) and FB (high). Documento/No: a container's first child index and
    // count, or a text's offset and length in the document's texts.
    void *FPonteiro = nullptr;
    quint32 FA = 0;
    quint32 FB = 0;
    quint8 FTipo = quint8(TTipoJSON::Nulo);
    EForma FForma = EForma::Imediato;
    quint8 FMarcas = 0;
};

struct TJSONMembro
{
    QString Nome;
    TJSONValor Valor;
};

inline const TJSONValor *TItensJSON::end() const
{
    return FInicio + FTamanho;
}

inline const TJSONValor &TItensJSON::at(qsizetype AIndice) const
{
    Q_ASSERT(AIndice >= 0 && AIndice < FTamanho);
    return FInicio[AIndice];
}

inline TJSONMembro TMembrosJSON::first() const
{
    return at(0);
}

inline TJSONMembro TMembrosJSON::last() const
{
    return at(FTamanho - 1);
}

inline TMembrosJSON::TIterador TMembrosJSON::end() const
{
    return FMembros ? TIterador(FMembros + FTamanho, nullptr) : TIterador(nullptr, FPares + 2 * FTamanho);
}

enum class TNomesRepetidosJSON
{
    Permitir,          // kept; lookups find the first
    RecusarNoTopo,     // refused in the top-level object only
    RecusarEmTodoNivel // refused in every object at any depth
};

// The largest JSON text read by default; the REST client bounds an answer's body by the same figure, since a
// larger body could not be read anyway.
constexpr qint64 LimitePadraoBytesJSON = 16 * 1024 * 1024;

struct TOpcoesLeituraJSON
{
    qint64 LimiteBytes = LimitePadraoBytesJSON;
    int ProfundidadeMaxima = 64;
    TNomesRepetidosJSON NomesRepetidos = TNomesRepetidosJSON::Permitir;
    bool AceitarBOM = false; // a UTF-8 byte-order mark before the value
};

// The strict reader: exactly one JSON value (RFC 8259) in UTF-8, surrounded only by JSON white space.
// Refuses, with EJSONParseException and a Portuguese message: more bytes than the limit, invalid UTF-8
// anywhere, a lone surrogate escape, deeper nesting than the limit, repeated names as the options say,
// trailing content, and a byte-order mark unless accepted. A number is kept as written, also one beyond a
// double's range.
TJSONValor LerJSON(const QByteArray &ABytes, const TOpcoesLeituraJSON &AOpcoes = {});
// The same without raising; AValor is left untouched on failure.
bool TentarLerJSON(const QByteArray &ABytes, TJSONValor &AValor, const TOpcoesLeituraJSON &AOpcoes = {});

// What made the reader refuse a text, for callers that tell a person in words of their own: an answer too
// large to read and one that is not UTF-8 are not the same news as a malformed one.
enum class TFalhaLeituraJSON
{
    Nenhuma,
    TamanhoExcedido, // more bytes than the limit
    Utf8Invalido,    // a byte sequence that is not well-formed UTF-8, anywhere in the text
    Outra            // the grammar, the depth, a repeated name, a byte-order mark
};
// The same, answering why it refused (Nenhuma when it read).
bool TentarLerJSON(const QByteArray &ABytes, TJSONValor &AValor, TFalhaLeituraJSON &AFalha,
                   const TOpcoesLeituraJSON &AOpcoes = {});

// The compact writer: no white space, members in the order added, every character outside printable ASCII
// (below U+0020, and U+007F and above) written as "\u" and four upper-case hexadecimal digits (UTF-16 code
// units, so characters beyond U+FFFF become surrogate pairs); '"' and '\' escaped with a backslash. The
// result is pure ASCII.
QByteArray EscreverJSON(const TJSONValor &AValor);

// A JSON list of AItens in their order, each written by AEscrever.
template<class TItens, class FEscritor>
TJSONValor EscreverListaJSON(const TItens &AItens, FEscritor AEscrever)
{
    TJSONValor lista = TJSONValor::Lista();
    for (const auto &item : AItens)
        lista.AdicionarItem(AEscrever(item));
    return lista;
}

// Required members of an object, as every business reader reads them. A missing member or one of another
// JSON type raises EJSONParseException naming the member; a JSON null read as text gives empty text.
// An integer must be a whole number (no fraction, no exponent) in the field's range.
qint32 LerInteiroJSON(const TJSONValor &AObjeto, const QString &ANome);
qint64 LerInteiro64JSON(const TJSONValor &AObjeto, const QString &ANome);
QString LerTextoJSON(const TJSONValor &AObjeto, const QString &ANome);
bool LerBooleanoJSON(const TJSONValor &AObjeto, const QString &ANome);
const TJSONValor &LerObjetoJSON(const TJSONValor &AObjeto, const QString &ANome);
const TJSONValor &LerListaJSON(const TJSONValor &AObjeto, const QString &ANome);

// What an optional member of an object holds. Readers keep the four apart: an API may leave a member out,
// send null for "none", or (in older records) send another type that the reader either refuses or treats as
// "none", each as its own rule says.
enum class TMembroOpcionalJSON
{
    Ausente,
    Nulo,
    Valor,    // of the expected type
    OutroTipo // present, not null, and of another type
};

// Only the JSON type is compared; a number's range is the typed readers' concern.
TMembroOpcionalJSON ConsultarMembroJSON(const TJSONValor &AObjeto, QStringView ANome, TTipoJSON ATipo);

// Optional members: absent or null leave AValor as it is and answer false; a member of the expected type is
// stored in AValor and answers true; a member of another type raises EJSONParseException as the required
// readers do.
bool LerInteiroOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, qint32 &AValor);
bool LerInteiro64OpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, qint64 &AValor);
bool LerTextoOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, QString &AValor);
bool LerBooleanoOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, bool &AValor);
// The same, answering the value: empty text or 0 for a member that is absent or null.
QString LerTextoOpcionalJSON(const TJSONValor &AObjeto, const QString &ANome);
qint64 LerInteiro64OpcionalJSON(const TJSONValor &AObjeto, const QString &ANome);

// Members read only when they have the expected JSON type: absent, null and any other type give the empty
// value (0, empty text, false) without an error, for readers whose rule ignores what they do not expect. A
// number that is not a whole number in the field's range still raises as a required member does: a value
// is never wrapped or cut.
qint32 LerInteiroSeTipadoJSON(const TJSONValor &AObjeto, const QString &ANome);
qint64 LerInteiro64SeTipadoJSON(const TJSONValor &AObjeto, const QString &ANome);
QString LerTextoSeTipadoJSON(const TJSONValor &AObjeto, const QString &ANome);
bool LerBooleanoSeTipadoJSON(const TJSONValor &AObjeto, const QString &ANome);

// A member read as text whatever it holds, for answers whose texts may come as numbers or booleans: missing
// or null give empty text, a text itself, a number as written, a boolean as "true" or "false", a list or an
// object as its compact JSON.
QString LerTextoLenienteJSON(const TJSONValor &AObjeto, QStringView ANome);
// The member itself, of any type (null included): a missing one raises as the required readers do.
const TJSONValor &LerMembroExigidoJSON(const TJSONValor &AObjeto, const QString &ANome);
