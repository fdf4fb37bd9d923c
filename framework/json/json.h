#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>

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

struct TJSONMembro;

class TJSONValor final
{
public:
    TJSONValor(); // null

    static TJSONValor Nulo();
    static TJSONValor Booleano(bool AValor);
    static TJSONValor Inteiro(qint64 AValor);
    // Raw number text; the writer writes it as it stands, so it must already be valid JSON number text.
    static TJSONValor NumeroBruto(const QString &ATexto);
    static TJSONValor Texto(const QString &AValor);
    static TJSONValor Lista();
    static TJSONValor Objeto();

    TTipoJSON Tipo() const;
    bool EhNulo() const { return Tipo() == TTipoJSON::Nulo; }
    bool EhBooleano() const { return Tipo() == TTipoJSON::Booleano; }
    bool EhNumero() const { return Tipo() == TTipoJSON::Numero; }
    bool EhTexto() const { return Tipo() == TTipoJSON::Texto; }
    bool EhLista() const { return Tipo() == TTipoJSON::Lista; }
    bool EhObjeto() const { return Tipo() == TTipoJSON::Objeto; }

    // Scalars; asking a value of another type raises EJSONParseException.
    bool ValorBooleano() const;
    const QString &TextoNumero() const; // the number exactly as written in the input
    const QString &ValorTexto() const;
    // True when the number is a whole number written without fraction or exponent that fits AValor.
    bool TentarInteiro(qint64 &AValor) const;

    // Lists.
    const QList<TJSONValor> &Itens() const;
    TJSONValor &AdicionarItem(const TJSONValor &AValor);

    // Objects. Membro() answers the first member of that name, or nullptr.
    const QList<TJSONMembro> &Membros() const;
    const TJSONValor *Membro(QStringView ANome) const;
    TJSONValor &AdicionarMembro(const QString &ANome, const TJSONValor &AValor);
    // True when this object (not its children) holds a member name more than once.
    bool PossuiNomesRepetidos() const;

private:
    struct TDados;
    std::shared_ptr<TDados> FDados;
    void Destacar(); // copy on write
};

struct TJSONMembro
{
    QString Nome;
    TJSONValor Valor;
};

enum class TNomesRepetidosJSON
{
    Permitir,          // kept; lookups find the first
    RecusarNoTopo,     // refused in the top-level object only
    RecusarEmTodoNivel // refused in every object at any depth
};

struct TOpcoesLeituraJSON
{
    qint64 LimiteBytes = 16 * 1024 * 1024;
    int ProfundidadeMaxima = 64;
    TNomesRepetidosJSON NomesRepetidos = TNomesRepetidosJSON::Permitir;
    bool AceitarBOM = false; // a UTF-8 byte-order mark before the value
};

// The strict reader: exactly one JSON value (RFC 8259) in UTF-8, surrounded only by JSON white space.
// Refuses, with EJSONParseException and a Portuguese message: more bytes than the limit, invalid UTF-8
// anywhere, a lone surrogate escape, deeper nesting than the limit, repeated names as the options say,
// trailing content, and a byte-order mark unless accepted.
TJSONValor LerJSON(const QByteArray &ABytes, const TOpcoesLeituraJSON &AOpcoes = {});
// The same without raising; AValor is left untouched on failure.
bool TentarLerJSON(const QByteArray &ABytes, TJSONValor &AValor, const TOpcoesLeituraJSON &AOpcoes = {});

// The compact writer: no white space, members in the order added, every character below U+0020 and
// above U+007F written as "\u" and four upper-case hexadecimal digits (UTF-16 code units, so characters
// beyond U+FFFF become surrogate pairs); '"' and '\' escaped with a backslash. The result is pure ASCII.
QByteArray EscreverJSON(const TJSONValor &AValor);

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

// Lenient optional members: the value only when the member holds the expected type; absent, null or of
// another type reads as empty text or 0 (a whole number out of range still raises).
QString LerTextoSeHouverJSON(const TJSONValor &AObjeto, const QString &ANome);
qint32 LerInteiroSeHouverJSON(const TJSONValor &AObjeto, const QString &ANome);
