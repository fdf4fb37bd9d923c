#include "framework/json/json.h"

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"

#include <QHash>

#include <nlohmann/json.hpp>

#include <limits>
#include <string>
#include <vector>

namespace {

// Objects up to this size are searched member by member; a larger one keeps an index, so neither the reader
// (which checks every new name) nor a lookup grows quadratic with objects of thousands of members.
constexpr qsizetype LimiteBuscaLinear = 8;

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

struct TJSONValor::TDados
{
    TTipoJSON Tipo = TTipoJSON::Nulo;
    bool Booleano = false;
    bool NomesRepetidos = false;
    QString Texto; // the text of a string, or the raw text of a number
    QList<TJSONValor> Itens;
    QList<TJSONMembro> Membros;
    // First position of each name, only once the object outgrows the linear search. The views point into the
    // names held by Membros: names are never changed, and a copy of this record shares their buffers, so the
    // views stay valid for as long as the record that holds them.
    QHash<QStringView, qsizetype> Indice;
};

TJSONValor::TJSONValor() = default;

TJSONValor TJSONValor::Nulo()
{
    return TJSONValor();
}

TJSONValor TJSONValor::Booleano(bool AValor)
{
    // Scalars are never changed after creation, so every true and every false can share one record.
    static const std::shared_ptr<TDados> verdadeiro = [] {
        auto dados = std::make_shared<TDados>();
        dados->Tipo = TTipoJSON::Booleano;
        dados->Booleano = true;
        return dados;
    }();
    static const std::shared_ptr<TDados> falso = [] {
        auto dados = std::make_shared<TDados>();
        dados->Tipo = TTipoJSON::Booleano;
        return dados;
    }();
    TJSONValor valor;
    valor.FDados = AValor ? verdadeiro : falso;
    return valor;
}

TJSONValor TJSONValor::Inteiro(qint64 AValor)
{
    TJSONValor valor;
    valor.FDados = std::make_shared<TDados>();
    valor.FDados->Tipo = TTipoJSON::Numero;
    valor.FDados->Texto = QString::number(AValor);
    return valor;
}

TJSONValor TJSONValor::NumeroBruto(const QString &ATexto)
{
    // The writer copies this text into the output as it stands; bad text here would corrupt the document.
    if (!EhNumeroJSON(ATexto))
        throw EArgumentException(
            Formatar(QStringLiteral("O texto \"%s\" não é um número JSON válido."), ATexto));
    TJSONValor valor;
    valor.FDados = std::make_shared<TDados>();
    valor.FDados->Tipo = TTipoJSON::Numero;
    valor.FDados->Texto = ATexto;
    return valor;
}

TJSONValor TJSONValor::Texto(const QString &AValor)
{
    TJSONValor valor;
    valor.FDados = std::make_shared<TDados>();
    valor.FDados->Tipo = TTipoJSON::Texto;
    valor.FDados->Texto = AValor;
    return valor;
}

TJSONValor TJSONValor::Lista()
{
    TJSONValor valor;
    valor.FDados = std::make_shared<TDados>();
    valor.FDados->Tipo = TTipoJSON::Lista;
    return valor;
}

TJSONValor TJSONValor::Objeto()
{
    TJSONValor valor;
    valor.FDados = std::make_shared<TDados>();
    valor.FDados->Tipo = TTipoJSON::Objeto;
    return valor;
}

TTipoJSON TJSONValor::Tipo() const
{
    return FDados ? FDados->Tipo : TTipoJSON::Nulo;
}

bool TJSONValor::ValorBooleano() const
{
    if (!EhBooleano())
        LevantarTipoValor();
    return FDados->Booleano;
}

const QString &TJSONValor::TextoNumero() const
{
    if (!EhNumero())
        LevantarTipoValor();
    return FDados->Texto;
}

const QString &TJSONValor::ValorTexto() const
{
    if (!EhTexto())
        LevantarTipoValor();
    return FDados->Texto;
}

bool TJSONValor::TentarInteiro(qint64 &AValor) const
{
    if (!EhNumero())
        return false;
    const QString &texto = FDados->Texto;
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

const QList<TJSONValor> &TJSONValor::Itens() const
{
    if (!EhLista())
        LevantarTipoValor();
    return FDados->Itens;
}

TJSONValor &TJSONValor::AdicionarItem(const TJSONValor &AValor)
{
    if (!EhLista())
        throw EInvalidOpException(QStringLiteral("Só é possível adicionar itens a uma lista JSON."));
    Destacar();
    FDados->Itens.append(AValor);
    return FDados->Itens.last();
}

const QList<TJSONMembro> &TJSONValor::Membros() const
{
    if (!EhObjeto())
        LevantarTipoValor();
    return FDados->Membros;
}

const TJSONValor *TJSONValor::Membro(QStringView ANome) const
{
    if (!EhObjeto())
        return nullptr;
    const TDados &dados = *FDados;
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

TJSONValor &TJSONValor::AdicionarMembro(const QString &ANome, const TJSONValor &AValor)
{
    if (!EhObjeto())
        throw EInvalidOpException(QStringLiteral("Só é possível adicionar membros a um objeto JSON."));
    Destacar();
    TDados &dados = *FDados;
    dados.Membros.append(TJSONMembro{ANome, AValor});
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
        dados.NomesRepetidos = true;
    return dados.Membros.last().Valor;
}

bool TJSONValor::PossuiNomesRepetidos() const
{
    return EhObjeto() && FDados->NomesRepetidos;
}

void TJSONValor::Destacar()
{
    if (FDados && FDados.use_count() > 1)
        FDados = std::make_shared<TDados>(*FDados);
}

// -----------------------------------------------------------------------------------------------------------
// Reading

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

// Length of the well-formed UTF-8 sequence at AInicio (RFC 3629: no overlong forms, no encoded surrogates,
// nothing above U+10FFFF), or 0 when the bytes there are not one.
qsizetype ComprimentoSequenciaUtf8(const uchar *ABytes, qsizetype AInicio, qsizetype ATamanho)
{
    const uchar b0 = ABytes[AInicio];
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
    if (ATamanho - AInicio < comprimento)
        return 0;
    const uchar b1 = ABytes[AInicio + 1];
    if (b1 < minimo || b1 > maximo)
        return 0;
    for (qsizetype i = 2; i < comprimento; ++i) {
        const uchar b = ABytes[AInicio + i];
        if (b < 0x80 || b > 0xBF)
            return 0;
    }
    return comprimento;
}

// One pass over the input before the parser sees it, for what the parser would get wrong or word badly:
// invalid UTF-8 is refused with its own message; a NUL byte is refused because the parser takes it for the
// end of the input (so "{}\0garbage" would pass); and the parser reports the integer "-0" as a plain 0, so
// the ordinals (among all number tokens) of the "-0" tokens are kept to restore their text. Outside strings
// of a valid document every '-' or digit starts a number token, so the ordinals match the parser's callbacks;
// on an invalid document they may not, but then the parse fails and nothing built from them is kept.
bool VerificarBytes(const QByteArray &ABytes, qsizetype AInicio, std::vector<qint64> &AZerosNegativos,
                    QString &AErro)
{
    const auto *bytes = reinterpret_cast<const uchar *>(ABytes.constData());
    const qsizetype tamanho = ABytes.size();
    bool dentroTexto = false;
    qint64 ordinalNumero = 0;
    qsizetype i = AInicio;
    while (i < tamanho) {
        const uchar c = bytes[i];
        if (c >= 0x80) {
            const qsizetype comprimento = ComprimentoSequenciaUtf8(bytes, i, tamanho);
            if (comprimento == 0) {
                AErro = MensagemUtf8Invalido();
                return false;
            }
            i += comprimento;
            continue;
        }
        if (c == 0) {
            AErro = MensagemPosicaoInvalida(i + 1);
            return false;
        }
        if (dentroTexto) {
            if (c == '"')
                dentroTexto = false;
            else if (c == '\\' && i + 1 < tamanho && bytes[i + 1] != 0 && bytes[i + 1] < 0x80)
                ++i; // the escaped character; a NUL or a multi-byte one is still checked on the next turn
            ++i;
            continue;
        }
        if (c == '"') {
            dentroTexto = true;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            const qsizetype inicioNumero = i;
            while (i < tamanho && (bytes[i] == '-' || bytes[i] == '+' || bytes[i] == '.' || bytes[i] == 'e' ||
                                   bytes[i] == 'E' || (bytes[i] >= '0' && bytes[i] <= '9')))
                ++i;
            if (i - inicioNumero == 2 && c == '-' && bytes[inicioNumero + 1] == '0')
                AZerosNegativos.push_back(ordinalNumero);
            ++ordinalNumero;
            continue;
        }
        ++i;
    }
    return true;
}

QString TextoDeUtf8(const std::string &ATexto)
{
    return QString::fromUtf8(ATexto.data(), qsizetype(ATexto.size()));
}

// Builds the value from the parser's events. Containers are added to their parent when they open, so a
// repeated name is refused before its value is read, and the stack holds pointers to the open containers:
// a parent gains no other child while one is open, so those pointers stay valid.
class TLeitorSAXJSON final
{
public:
    using json = nlohmann::json;

    // ADeslocamento: bytes before the parser's input (a skipped byte-order mark), so positions count from the
    // start of the caller's bytes.
    TLeitorSAXJSON(const TOpcoesLeituraJSON &AOpcoes, qsizetype ADeslocamento,
                   std::vector<qint64> AZerosNegativos)
        : FOpcoes(AOpcoes)
        , FDeslocamento(ADeslocamento)
        , FZerosNegativos(std::move(AZerosNegativos))
    {}

    TJSONValor &Raiz() { return FRaiz; }
    const QString &Erro() const { return FErro; }

    bool null() { return Adicionar(TJSONValor::Nulo()) != nullptr; }
    bool boolean(bool AValor) { return Adicionar(TJSONValor::Booleano(AValor)) != nullptr; }

    bool number_integer(json::number_integer_t AValor)
    {
        const bool zeroNegativo = EhZeroNegativo() && AValor == 0;
        return AdicionarNumero(zeroNegativo ? QStringLiteral("-0") : QString::number(AValor));
    }

    bool number_unsigned(json::number_unsigned_t AValor)
    {
        EhZeroNegativo();
        return AdicionarNumero(QString::number(AValor));
    }

    // Also receives whole numbers beyond 64 bits; ATexto is the token as written either way.
    bool number_float(json::number_float_t, const json::string_t &ATexto)
    {
        EhZeroNegativo();
        return AdicionarNumero(TextoDeUtf8(ATexto));
    }

    bool string(json::string_t &AValor)
    {
        return Adicionar(TJSONValor::Texto(TextoDeUtf8(AValor))) != nullptr;
    }

    bool binary(json::binary_t &) { return false; } // never sent for JSON text

    bool start_object(std::size_t) { return Abrir(TJSONValor::Objeto()); }
    bool start_array(std::size_t) { return Abrir(TJSONValor::Lista()); }

    bool key(json::string_t &ANome)
    {
        FPilha.back().Chave = TextoDeUtf8(ANome);
        return true;
    }

    bool end_object()
    {
        FPilha.pop_back();
        return true;
    }

    bool end_array()
    {
        FPilha.pop_back();
        return true;
    }

    bool parse_error(std::size_t APosicao, const std::string &, const json::exception &)
    {
        // The parser counts from 1 at the byte where it stopped (one past the end for truncated input).
        FErro = MensagemPosicaoInvalida(qint64(APosicao) + FDeslocamento);
        return false;
    }

private:
    struct TNivel
    {
        TJSONValor *Valor = nullptr;
        QString Chave; // of the member whose value comes next, in an object
    };

    // Counts one number token and answers whether it is one of the "-0" tokens seen before parsing.
    bool EhZeroNegativo()
    {
        const qint64 ordinal = FOrdinalNumero++;
        while (FProximoZero < FZerosNegativos.size() && FZerosNegativos[FProximoZero] < ordinal)
            ++FProximoZero;
        return FProximoZero < FZerosNegativos.size() && FZerosNegativos[FProximoZero] == ordinal;
    }

    bool AdicionarNumero(const QString &ATexto)
    {
        TJSONValor numero = TJSONValor::NumeroBruto(ATexto);
        return Adicionar(numero) != nullptr;
    }

    bool Abrir(const TJSONValor &AContainer)
    {
        if (qint64(FPilha.size()) >= FOpcoes.ProfundidadeMaxima) {
            FErro = Formatar(QStringLiteral("O JSON excede a profundidade máxima de %d níveis."),
                             FOpcoes.ProfundidadeMaxima);
            return false;
        }
        TJSONValor *aberto = Adicionar(AContainer);
        if (!aberto)
            return false;
        FPilha.push_back(TNivel{aberto, QString()});
        return true;
    }

    // Places AValor in the open container (or as the root) and answers where it now lives, or nullptr
    // when a repeated name is refused.
    TJSONValor *Adicionar(const TJSONValor &AValor)
    {
        if (FPilha.empty()) {
            FRaiz = AValor;
            return &FRaiz;
        }
        TNivel &nivel = FPilha.back();
        if (nivel.Valor->EhLista())
            return &nivel.Valor->AdicionarItem(AValor);
        TJSONValor *adicionado = &nivel.Valor->AdicionarMembro(nivel.Chave, AValor);
        const bool recusar =
            FOpcoes.NomesRepetidos == TNomesRepetidosJSON::RecusarEmTodoNivel ||
            (FOpcoes.NomesRepetidos == TNomesRepetidosJSON::RecusarNoTopo && FPilha.size() == 1);
        // Reading stops at the first refused repeat, so a flag that is set now was set by this member.
        if (recusar && nivel.Valor->PossuiNomesRepetidos()) {
            FErro = Formatar(QStringLiteral("O JSON possui o membro repetido \"%s\"."), nivel.Chave);
            return nullptr;
        }
        return adicionado;
    }

    const TOpcoesLeituraJSON &FOpcoes;
    qsizetype FDeslocamento = 0;
    std::vector<qint64> FZerosNegativos;
    std::size_t FProximoZero = 0;
    qint64 FOrdinalNumero = 0;
    TJSONValor FRaiz;
    std::vector<TNivel> FPilha;
    QString FErro;
};

bool Ler(const QByteArray &ABytes, const TOpcoesLeituraJSON &AOpcoes, TJSONValor &AValor, QString &AErro)
{
    if (ABytes.size() > AOpcoes.LimiteBytes) {
        AErro = Formatar(QStringLiteral("O JSON excede o tamanho máximo de %d bytes."), AOpcoes.LimiteBytes);
        return false;
    }
    // The parser would skip a byte-order mark silently; whether one is allowed is ours to decide.
    qsizetype inicio = 0;
    if (ABytes.startsWith("\xEF\xBB\xBF")) {
        if (!AOpcoes.AceitarBOM) {
            AErro = MensagemBOMRecusado();
            return false;
        }
        inicio = 3;
    }
    std::vector<qint64> zerosNegativos;
    if (!VerificarBytes(ABytes, inicio, zerosNegativos, AErro))
        return false;
    // A second mark right after the accepted one would also be skipped by the parser.
    if (inicio > 0 && ABytes.size() > inicio && uchar(ABytes.at(inicio)) == 0xEF) {
        AErro = MensagemPosicaoInvalida(inicio + 1);
        return false;
    }

    TLeitorSAXJSON leitor(AOpcoes, inicio, std::move(zerosNegativos));
    const char *primeiro = ABytes.constData() + inicio;
    const char *ultimo = ABytes.constData() + ABytes.size();
    if (!nlohmann::json::sax_parse(primeiro, ultimo, &leitor, nlohmann::json::input_format_t::json, true)) {
        AErro = leitor.Erro().isEmpty() ? MensagemPosicaoInvalida(inicio + 1) : leitor.Erro();
        return false;
    }
    AValor = leitor.Raiz();
    return true;
}

} // namespace

TJSONValor LerJSON(const QByteArray &ABytes, const TOpcoesLeituraJSON &AOpcoes)
{
    TJSONValor valor;
    QString erro;
    if (!Ler(ABytes, AOpcoes, valor, erro))
        throw EJSONParseException(erro);
    return valor;
}

bool TentarLerJSON(const QByteArray &ABytes, TJSONValor &AValor, const TOpcoesLeituraJSON &AOpcoes)
{
    TJSONValor valor;
    QString erro;
    if (!Ler(ABytes, AOpcoes, valor, erro))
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
        } else if (u < 0x20 || u > 0x7F) {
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

} // namespace

qint32 LerInteiroJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    qint64 valor = 0;
    if (!MembroExigido(AObjeto, ANome).TentarInteiro(valor) || valor < std::numeric_limits<qint32>::min() ||
        valor > std::numeric_limits<qint32>::max())
        LevantarTipoMembro(ANome);
    return qint32(valor);
}

qint64 LerInteiro64JSON(const TJSONValor &AObjeto, const QString &ANome)
{
    qint64 valor = 0;
    if (!MembroExigido(AObjeto, ANome).TentarInteiro(valor))
        LevantarTipoMembro(ANome);
    return valor;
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

// The member when it holds a value of the expected type, nullptr when absent or null; another type raises.
const TJSONValor *ValorOpcional(const TJSONValor &AObjeto, const QString &ANome, TTipoJSON ATipo)
{
    switch (ConsultarMembroJSON(AObjeto, ANome, ATipo)) {
    case TMembroOpcionalJSON::Ausente:
    case TMembroOpcionalJSON::Nulo:
        return nullptr;
    case TMembroOpcionalJSON::OutroTipo:
        LevantarTipoMembro(ANome);
    case TMembroOpcionalJSON::Valor:
        break;
    }
    return AObjeto.Membro(ANome);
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
    if (!ValorOpcional(AObjeto, ANome, TTipoJSON::Numero))
        return false;
    AValor = LerInteiroJSON(AObjeto, ANome);
    return true;
}

bool LerInteiro64OpcionalJSON(const TJSONValor &AObjeto, const QString &ANome, qint64 &AValor)
{
    if (!ValorOpcional(AObjeto, ANome, TTipoJSON::Numero))
        return false;
    AValor = LerInteiro64JSON(AObjeto, ANome);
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

QString LerTextoSeHouverJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    return ConsultarMembroJSON(AObjeto, ANome, TTipoJSON::Texto) == TMembroOpcionalJSON::Valor
               ? LerTextoJSON(AObjeto, ANome)
               : QString();
}

qint32 LerInteiroSeHouverJSON(const TJSONValor &AObjeto, const QString &ANome)
{
    return ConsultarMembroJSON(AObjeto, ANome, TTipoJSON::Numero) == TMembroOpcionalJSON::Valor
               ? LerInteiroJSON(AObjeto, ANome)
               : 0;
}
