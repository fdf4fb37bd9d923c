/*
 * Turns manifest JSON into a TAtualizacaoManifesto, or refuses it with an error that names the
 * offending field where there is one. LerManifestoAtualizacao checks size and syntax, then LerRaiz
 * checks the set of member names, reads each value through TLeitorObjeto and finally applies the
 * rules that tie fields together. Reading stops at the first problem, so the order of the reads
 * decides which error is reported. The readers hold references into the parsed tree, which must
 * outlive them.
 */
#include "update-client/manifesto_json.h"

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "framework/json/json.h"

#include <QSet>
#include <QUrl>

#include <initializer_list>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

[[noreturn]] void Recusar(const QString &ACaminho, const QString &AMotivo)
{
    throw EAtualizacaoManifestoInvalido(Formatar(u"Campo inválido: %s (%s)."_s, ACaminho, AMotivo));
}

// Joins names with a dot, giving "pacote.url" for a nested member and just "url" when the parent
// is empty, as it is at the root.
QString Caminho(const QString &APai, const QString &ANome)
{
    return APai.isEmpty() ? ANome : APai + QLatin1Char('.') + ANome;
}

// The members of one object, visited in document order: any unknown name is reported first, then any name
// seen before, so a member written twice is never read with either of its values.
void ConferirMembros(const TJSONValor &AObjeto, const QString &APai,
                     std::initializer_list<QLatin1StringView> ANomes)
{
    // The name comparison is case-sensitive, so "Build" is unknown even where "build" is allowed.
    for (const TJSONMembro &membro : AObjeto.Membros()) {
        bool conhecido = false;
        for (const QLatin1StringView nome : ANomes)
            conhecido = conhecido || membro.Nome == nome;
        if (!conhecido)
            Recusar(Caminho(APai, membro.Nome), u"campo desconhecido"_s);
    }
    // A separate pass, so an unknown name anywhere in the object is reported ahead of a repeated
    // one.
    QSet<QString> vistos;
    for (const TJSONMembro &membro : AObjeto.Membros()) {
        if (vistos.contains(membro.Nome))
            Recusar(Caminho(APai, membro.Nome), u"campo repetido"_s);
        vistos.insert(membro.Nome);
    }
}

// One object being read: members are looked up by name and every failure names the member's path.
class TLeitorObjeto final
{
public:
    // Only a reference to AObjeto is kept: the value must live longer than the reader, so a
    // temporary must not be passed. APai is the path put before member names in errors.
    TLeitorObjeto(const TJSONValor &AObjeto, const QString &APai)
        : FObjeto(AObjeto)
        , FPai(APai)
    {}

    QString CaminhoDe(const QString &ANome) const { return Caminho(FPai, ANome); }

    // Absence is refused here, so the typed readers below never meet a null pointer, and every
    // member read through them is mandatory. The result refers into the parsed tree and is not a
    // copy.
    const TJSONValor &Membro(const QString &ANome) const
    {
        const TJSONValor *valor = FObjeto.Membro(ANome);
        if (valor == nullptr)
            Recusar(CaminhoDe(ANome), u"campo obrigatório ausente"_s);
        return *valor;
    }

    QString Texto(const QString &ANome, int AMinimo, int AMaximo) const
    {
        return LerTexto(Membro(ANome), CaminhoDe(ANome), AMinimo, AMaximo);
    }

    // AMinimo acts as a switch rather than a count: above 0 it refuses blank text, and 0 lets
    // blank text through, as for "motivo". AMaximo counts UTF-16 units, so a character outside the
    // basic plane uses two. The text is returned untrimmed.
    static QString LerTexto(const TJSONValor &AValor, const QString &ACaminho, int AMinimo, int AMaximo)
    {
        if (!AValor.EhTexto())
            Recusar(ACaminho, u"texto esperado"_s);
        const QString texto = AValor.ValorTexto();
        if (AMinimo > 0 && Trim(texto).isEmpty())
            Recusar(ACaminho, u"texto vazio"_s);
        if (texto.size() > AMaximo)
            Recusar(ACaminho, u"texto excede o tamanho permitido"_s);
        return texto;
    }

    qint64 Inteiro64(const QString &ANome) const
    {
        const TJSONValor &valor = Membro(ANome);
        qint64 numero = 0;
        if (!valor.EhNumero() || !valor.TentarInteiro(numero))
            Recusar(CaminhoDe(ANome), u"número inteiro esperado"_s);
        return numero;
    }

    int Inteiro32(const QString &ANome) const
    {
        const qint64 numero = Inteiro64(ANome);
        // Checked before narrowing: 2147483648 is refused here instead of turning into a negative
        // int in the cast.
        if (numero < std::numeric_limits<qint32>::min() || numero > std::numeric_limits<qint32>::max())
            Recusar(CaminhoDe(ANome), u"número fora do limite permitido"_s);
        return static_cast<int>(numero);
    }

    // A template so that both the int builds and the qint64 sequence and package size keep their
    // own type. Zero is refused along with negatives.
    template<typename T>
    T Positivo(T ANumero, const QString &ANome) const
    {
        if (ANumero <= 0)
            Recusar(CaminhoDe(ANome), u"valor positivo esperado"_s);
        return ANumero;
    }

    bool Booleano(const QString &ANome) const
    {
        const TJSONValor &valor = Membro(ANome);
        if (!valor.EhBooleano())
            Recusar(CaminhoDe(ANome), u"valor verdadeiro ou falso esperado"_s);
        return valor.ValorBooleano();
    }

    // The member names are checked before the object is handed back, so a caller can wrap it in a
    // TLeitorObjeto without calling ConferirMembros itself.
    const TJSONValor &Objeto(const QString &ANome, std::initializer_list<QLatin1StringView> ANomes) const
    {
        const TJSONValor &valor = Membro(ANome);
        if (!valor.EhObjeto())
            Recusar(CaminhoDe(ANome), u"objeto esperado"_s);
        ConferirMembros(valor, CaminhoDe(ANome), ANomes);
        return valor;
    }

    QString Versao(const QString &ANome) const
    {
        const QString versao = Texto(ANome, 1, 100);
        if (!EhVersaoPublicaValida(versao))
            Recusar(CaminhoDe(ANome), u"versão inválida"_s);
        return versao;
    }

    QDateTime DataUTC(const QString &ANome) const
    {
        // The maximum equals the exact length of the format: longer text fails here as too long,
        // shorter text fails in TentarLerDataUTC.
        const QString texto = Texto(ANome, 1, 20);
        QDateTime data;
        if (!TentarLerDataUTC(texto, data))
            Recusar(CaminhoDe(ANome), u"data UTC esperada no formato AAAA-MM-DDTHH:MM:SSZ"_s);
        return data;
    }

    // Accepts only the fixed 20-character form, with no fractions or offsets. AData is written
    // only on success.
    static bool TentarLerDataUTC(const QString &ATexto, QDateTime &AData)
    {
        if (ATexto.size() != 20)
            return false;
        for (int i = 0; i < 20; ++i) {
            const QChar c = ATexto.at(i);
            // Gives the separator required at this position, or 0 where a digit must stand.
            // Positions 4 and 7 take "-", 10 takes "T", 13 and 16 take ":" and 19 takes "Z".
            const char separador = i == 4 || i == 7     ? '-'
                                   : i == 10            ? 'T'
                                   : i == 13 || i == 16 ? ':'
                                   : i == 19            ? 'Z'
                                                        : 0;
            // The explicit range admits ASCII digits only, whereas QChar::isDigit would also take
            // digits of other scripts.
            if (separador != 0 ? c != QLatin1Char(separador) : !(c >= u'0' && c <= u'9'))
                return false;
        }
        // toInt cannot fail here, because the loop has already proved that these positions hold
        // digits.
        const auto numero = [&ATexto](int AInicio, int ATamanho) {
            return ATexto.mid(AInicio, ATamanho).toInt();
        };
        const QDate data(numero(0, 4), numero(5, 2), numero(8, 2));
        const QTime hora(numero(11, 2), numero(14, 2), numero(17, 2));
        // Well-formed digits can still name no real moment: 30 February, hour 24 and second 60 are
        // all refused here.
        if (!data.isValid() || !hora.isValid())
            return false;
        AData = QDateTime(data, hora, Qt::UTC);
        return true;
    }

private:
    const TJSONValor &FObjeto;
    QString FPai;
};

// Every name listed is also read by LerRaiz, so all are mandatory. A new field needs both its name
// here and a read there: without the name, manifests carrying it are refused as having an unknown
// field.
const std::initializer_list<QLatin1StringView> CMembrosRaiz{QLatin1StringView("formato"),
                                                            QLatin1StringView("produto"),
                                                            QLatin1StringView("canal"),
                                                            QLatin1StringView("sistema"),
                                                            QLatin1StringView("arquitetura"),
                                                            QLatin1StringView("versao"),
                                                            QLatin1StringView("build"),
                                                            QLatin1StringView("sequencia"),
                                                            QLatin1StringView("publicado_em"),
                                                            QLatin1StringView("vence_em"),
                                                            QLatin1StringView("pacote"),
                                                            QLatin1StringView("contratos_api"),
                                                            QLatin1StringView("atualizador_minimo"),
                                                            QLatin1StringView("obrigatoria"),
                                                            QLatin1StringView("motivo"),
                                                            QLatin1StringView("notas"),
                                                            QLatin1StringView("situacao")};

QString LerURLPacote(const TLeitorObjeto &APacote)
{
    const QString caminho = APacote.CaminhoDe(u"url"_s);
    const QString url = APacote.Texto(u"url"_s, 1, 2048);
    // Parsed from the trimmed text, so an address wrong only in its surrounding blanks gets past
    // the validity test and is refused by the next one, with the more precise message.
    const QUrl endereco(Trim(url), QUrl::StrictMode);
    if (!endereco.isValid())
        Recusar(caminho, u"endereço inválido"_s);
    if (url != Trim(url) || endereco.scheme() != u"https"_s || endereco.host().isEmpty() ||
        !endereco.userName().isEmpty() || !endereco.password().isEmpty() || endereco.hasFragment() ||
        !endereco.userInfo().isEmpty())
        Recusar(caminho, u"endereço HTTPS absoluto, sem credenciais ou fragmento, esperado"_s);
    return url;
}

QString LerSha256(const TLeitorObjeto &APacote)
{
    // Lowercased before the checks, so a hash in capitals is accepted and stored in one form that
    // can be compared as text. More than 64 characters already fails in Texto, and fewer fails
    // just below.
    const QString sha256 = MinusculasASCII(APacote.Texto(u"sha256"_s, 1, 64));
    if (sha256.size() != 64)
        Recusar(APacote.CaminhoDe(u"sha256"_s), u"64 caracteres esperados"_s);
    if (!EhHexadecimalMinusculo(sha256))
        Recusar(APacote.CaminhoDe(u"sha256"_s), u"valor hexadecimal esperado"_s);
    return sha256;
}

// "v" and a positive 32-bit number in plain decimal: no sign, no leading zero.
bool EhContratoAPI(const QString &ATexto)
{
    // Eleven characters are "v" plus ten digits, the length of 2147483647. Refusing "0" in the
    // second position excludes both "v0" and "v01".
    if (ATexto.size() < 2 || ATexto.size() > 11 || ATexto.at(0) != u'v' || ATexto.at(1) == u'0')
        return false;
    qint64 numero = 0;
    for (qsizetype i = 1; i < ATexto.size(); ++i) {
        const QChar c = ATexto.at(i);
        if (!(c >= u'0' && c <= u'9'))
            return false;
        // Cannot overflow: the length test leaves at most ten digits, and 9999999999 fits easily
        // in 64 bits.
        numero = numero * 10 + (c.unicode() - u'0');
    }
    // Ten digits can still exceed 32 bits: "v2147483647" passes and "v2147483648" does not.
    return numero <= std::numeric_limits<qint32>::max();
}

QStringList LerContratos(const TLeitorObjeto &ARaiz)
{
    const QString caminho = ARaiz.CaminhoDe(u"contratos_api"_s);
    const TJSONValor &lista = ARaiz.Membro(u"contratos_api"_s);
    if (!lista.EhLista())
        Recusar(caminho, u"lista esperada"_s);
    if (lista.Itens().isEmpty())
        Recusar(caminho, u"ao menos um contrato é obrigatório"_s);
    // Both bounds are checked before any item is read, so a valid list holds 1 to 16 contracts.
    if (lista.Itens().size() > 16)
        Recusar(caminho, u"quantidade excede o limite permitido"_s);
    QStringList contratos;
    for (qsizetype i = 0; i < lista.Itens().size(); ++i) {
        // Items are numbered from zero in error paths, so the third one is "contratos_api.2".
        const QString caminhoItem = caminho + QLatin1Char('.') + QString::number(i);
        const TJSONValor &item = lista.Itens().at(i);
        if (!item.EhTexto())
            Recusar(caminhoItem, u"texto esperado"_s);
        if (!EhContratoAPI(item.ValorTexto()))
            Recusar(caminhoItem, u"identificador de contrato inválido"_s);
        // Comparing text is enough to find duplicates, because EhContratoAPI allows only one
        // spelling for each number.
        if (contratos.contains(item.ValorTexto()))
            Recusar(caminhoItem, u"contrato repetido"_s);
        contratos.append(item.ValorTexto());
    }
    return contratos;
}

// ARaiz must already be known to be an object; LerManifestoAtualizacao tests that before calling.
TAtualizacaoManifesto LerRaiz(const TJSONValor &ARaiz)
{
    // Runs before any value is read, so an unknown or repeated name is reported ahead of a wrong
    // value.
    ConferirMembros(ARaiz, {}, CMembrosRaiz);
    const TLeitorObjeto raiz(ARaiz, {});
    TAtualizacaoManifesto manifesto;

    manifesto.Formato = raiz.Inteiro32(u"formato"_s);
    // Checked before the other values, since they are read by the rules of format 1.
    if (manifesto.Formato != 1)
        Recusar(u"formato"_s, u"formato não suportado"_s);
    manifesto.Produto = raiz.Texto(u"produto"_s, 1, 100);
    if (!EhSlugValido(manifesto.Produto))
        Recusar(u"produto"_s, u"identificador de produto inválido"_s);
    if (!TentarLerCanal(raiz.Texto(u"canal"_s, 1, 100), manifesto.Canal))
        Recusar(u"canal"_s, u"canal desconhecido"_s);
    manifesto.Sistema = raiz.Texto(u"sistema"_s, 1, 100);
    if (manifesto.Sistema != u"windows"_s)
        Recusar(u"sistema"_s, u"sistema não suportado"_s);
    if (!TentarLerArquitetura(raiz.Texto(u"arquitetura"_s, 1, 100), manifesto.Arquitetura))
        Recusar(u"arquitetura"_s, u"arquitetura desconhecida"_s);
    manifesto.VersaoPublica = raiz.Versao(u"versao"_s);
    manifesto.Build = raiz.Positivo(raiz.Inteiro32(u"build"_s), u"build"_s);
    manifesto.Sequencia = raiz.Positivo(raiz.Inteiro64(u"sequencia"_s), u"sequencia"_s);
    manifesto.PublicadoEmUtc = raiz.DataUTC(u"publicado_em"_s);
    manifesto.VenceEmUtc = raiz.DataUTC(u"vence_em"_s);
    // Equal dates are refused too, so an accepted manifest has a validity period longer than zero.
    if (manifesto.VenceEmUtc <= manifesto.PublicadoEmUtc)
        Recusar(u"vence_em"_s, u"deve ser posterior à data de publicação"_s);

    // The reader refers to the object inside ARaiz, and the "pacote" prefix makes its errors read
    // "pacote.sha256" rather than "sha256".
    const TLeitorObjeto pacote(
        raiz.Objeto(u"pacote"_s, {QLatin1StringView("url"), QLatin1StringView("tamanho_bytes"),
                                  QLatin1StringView("sha256")}),
        u"pacote"_s);
    manifesto.Pacote.URL = LerURLPacote(pacote);
    manifesto.Pacote.TamanhoBytes = pacote.Positivo(pacote.Inteiro64(u"tamanho_bytes"_s), u"tamanho_bytes"_s);
    manifesto.Pacote.Sha256 = LerSha256(pacote);

    manifesto.ContratosAPI = LerContratos(raiz);

    // Uses the same version and build rules as the root, but reports failures under
    // "atualizador_minimo", so the two builds can be told apart.
    const TLeitorObjeto minimo(
        raiz.Objeto(u"atualizador_minimo"_s, {QLatin1StringView("versao"), QLatin1StringView("build")}),
        u"atualizador_minimo"_s);
    manifesto.AtualizadorMinimo.VersaoPublica = minimo.Versao(u"versao"_s);
    manifesto.AtualizadorMinimo.Build = minimo.Positivo(minimo.Inteiro32(u"build"_s), u"build"_s);

    manifesto.Obrigatoria = raiz.Booleano(u"obrigatoria"_s);
    // The minimum of 0 lets the reason be blank, though the member itself must be present. Whether
    // a blank one is acceptable depends on fields read around it, so that is settled at the end.
    manifesto.Motivo = raiz.Texto(u"motivo"_s, 0, 500);
    manifesto.Notas = raiz.Texto(u"notas"_s, 1, 2000);
    if (!TentarLerSituacao(raiz.Texto(u"situacao"_s, 1, 100), manifesto.Situacao))
        Recusar(u"situacao"_s, u"situação desconhecida"_s);

    // These rules need several fields at once, so they wait until all have been read. A mandatory
    // update whose reason is only spaces is refused like one with an empty reason.
    const bool semMotivo = TextoVazioOuBranco(manifesto.Motivo);
    const bool suspenso = manifesto.Situacao == TAtualizacaoManifestoSituacao::smSuspenso;
    if (manifesto.Obrigatoria && semMotivo)
        Recusar(u"motivo"_s, u"uma atualização obrigatória deve explicar o motivo"_s);
    if (suspenso && semMotivo)
        Recusar(u"motivo"_s, u"um manifesto suspenso deve explicar o motivo"_s);
    // Comes after the reason checks, so a suspended and mandatory manifest with no reason is
    // reported under "motivo" and only one with a reason under "obrigatoria".
    if (suspenso && manifesto.Obrigatoria)
        Recusar(u"obrigatoria"_s, u"um manifesto suspenso não pode exigir atualização"_s);
    return manifesto;
}

} // namespace

void LerManifestoAtualizacao(const QByteArray &AConteudo, TAtualizacaoManifesto &AManifesto)
{
    if (AConteudo.isEmpty())
        throw EAtualizacaoManifestoInvalido(u"O manifesto está vazio."_s);
    // Checked before parsing, so oversized input costs no parsing work.
    if (AConteudo.size() > CLimiteManifestoJSON)
        throw EAtualizacaoManifestoInvalido(u"O manifesto excede o tamanho máximo permitido."_s);
    TJSONValor raiz;
    try {
        TOpcoesLeituraJSON opcoes;
        opcoes.LimiteBytes = CLimiteManifestoJSON;
        opcoes.NomesRepetidos = TNomesRepetidosJSON::Permitir; // the member-set check names them itself
        raiz = LerJSON(AConteudo, opcoes);
    } catch (const EJSONParseException &e) {
        // Parser errors are rewrapped so that callers see the same exception type for broken
        // syntax as for a bad field.
        throw EAtualizacaoManifestoInvalido(u"O manifesto não contém um JSON UTF-8 válido: "_s + e.Message());
    }
    // Valid JSON may also be a list or a plain value, which has no members for LerRaiz to read.
    if (!raiz.EhObjeto())
        throw EAtualizacaoManifestoInvalido(u"A raiz do manifesto deve ser um objeto JSON."_s);
    // Assigned only once LerRaiz has returned, so a refused manifest leaves AManifesto as it was.
    AManifesto = LerRaiz(raiz);
}
