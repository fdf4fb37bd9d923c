#include "framework/session/conexoes.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_exclusivo.h"
#include "framework/base/texto.h"
#include "framework/domain/uuid.h"
#include "framework/http/http.h"
#include "framework/json/json.h"
#include "platform/pastas_sistema.h"
#include "platform/registro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 LimiteBytesArquivo = 131072;
constexpr int LimiteConexoes = 100;
constexpr int LimiteNomeCliente = 200;
// The folder belongs to whoever made it (the installer, for a program installed for every user): the others
// read the connections it holds and may not change them, nor add a file beside them.
constexpr unsigned int ModoPastaConexoes = 0755;

Q_LOGGING_CATEGORY(CategoriaConexoes, "quelvora.conexoes")

QString MensagemLeituraConexoes()
{
    return QStringLiteral(
        "Não foi possível ler conexoes.json. Confira o arquivo; nenhum destino foi escolhido.");
}

QString MensagemPermissao()
{
    return QStringLiteral(
        "Não foi possível gravar a configuração. Confira a permissão da pasta Configuracao.");
}

QString ChaveConexao(const TConexaoLocal &AConexao)
{
    return AConexao.URLCentral + QLatin1Char('|') + AConexao.Destino.UUIDAmbiente;
}

// Each entry holds exactly these four members, once each, all of them JSON strings.
TConexaoLocal LerEntrada(const TJSONValor &AEntrada)
{
    static const QStringList Nomes = {QStringLiteral("nome_cliente"), QStringLiteral("url_central"),
                                      QStringLiteral("uuid_ambiente"), QStringLiteral("url_login")};
    if (!AEntrada.EhObjeto() || AEntrada.Membros().size() != Nomes.size())
        throw EConexoes(MensagemLeituraConexoes());
    QStringList textos;
    for (const QString &nome : Nomes) {
        int vezes = 0;
        for (const TJSONMembro &membro : AEntrada.Membros()) {
            if (membro.Nome == nome)
                ++vezes;
        }
        const TJSONValor *valor = AEntrada.Membro(nome);
        if (vezes != 1 || !valor->EhTexto())
            throw EConexoes(MensagemLeituraConexoes());
        textos.append(valor->ValorTexto());
    }
    TConexaoLocal conexao;
    conexao.NomeCliente = textos.at(0);
    conexao.URLCentral = textos.at(1);
    conexao.Destino.UUIDAmbiente = textos.at(2);
    conexao.Destino.URLLogin = textos.at(3);
    return ValidarConexaoLocal(conexao);
}

QList<TConexaoLocal> LerConteudo(const QByteArray &ABytes)
{
    if (ABytes.isEmpty())
        throw EConexoes(MensagemLeituraConexoes());
    TOpcoesLeituraJSON opcoes;
    opcoes.LimiteBytes = LimiteBytesArquivo;
    opcoes.ProfundidadeMaxima = 3; // object, list of entries, entry
    opcoes.NomesRepetidos = TNomesRepetidosJSON::RecusarEmTodoNivel;
    opcoes.AceitarBOM = true;
    const TJSONValor raiz = LerJSON(ABytes, opcoes);

    if (!raiz.EhObjeto() || raiz.Membros().size() != 2)
        throw EConexoes(MensagemLeituraConexoes());
    const TJSONValor *formato = raiz.Membro(u"formato");
    const TJSONValor *conexoes = raiz.Membro(u"conexoes");
    if (!formato || !formato->EhNumero() || formato->TextoNumero() != QStringLiteral("1") || !conexoes ||
        !conexoes->EhLista() || conexoes->Itens().size() > LimiteConexoes)
        throw EConexoes(MensagemLeituraConexoes());

    QList<TConexaoLocal> lista;
    QSet<QString> chaves;
    for (const TJSONValor &item : conexoes->Itens()) {
        const TConexaoLocal conexao = LerEntrada(item);
        const QString chave = ChaveConexao(conexao);
        if (chaves.contains(chave))
            throw EConexoes(MensagemLeituraConexoes());
        chaves.insert(chave);
        lista.append(conexao);
    }
    return lista;
}

} // namespace

void RegistrarIgnoradoNasConexoes(const QString &AMotivo)
{
    qCWarning(CategoriaConexoes).noquote() << QStringLiteral("Ignorado: ") + AMotivo;
}

bool PastaConfiavel(const QString &APasta)
{
    try {
        VerificarPastaConfiavel(APasta, ::geteuid());
        return true;
    } catch (const EArquivoRecusado &e) {
        RegistrarIgnoradoNasConexoes(e.Message());
        return false;
    } catch (const EOSError &) {
        // A folder that cannot be looked at holds nothing to believe.
        return false;
    }
}

namespace {

bool ExisteCaminho(const QString &ACaminho)
{
    struct stat dados
    {
    };
    return ::lstat(QFile::encodeName(ACaminho).constData(), &dados) == 0;
}

// APasta is this user's (root's for root) and the one rule believes it: nobody else may add to it.
bool PastaPropria(const QString &APasta)
{
    struct stat dados
    {
    };
    return ::lstat(QFile::encodeName(APasta).constData(), &dados) == 0 && dados.st_uid == ::geteuid() &&
           PastaConfiavel(APasta);
}

} // namespace

QString ObterDiretorioConexoes(const QString &ADiretorio)
{
    QString pasta = ADiretorio;
    if (pasta.isEmpty()) {
        const TValorRegistro valor = LerValorRegistroMaquina(QStringLiteral("Software\\Quelvora\\Desktop"),
                                                             QStringLiteral("DiretorioConexoes"));
        if (valor.Estado != TEstadoValorRegistro::Ausente && TextoVazioOuBranco(valor.Valor))
            throw EConexoes(QStringLiteral("O local comum das conexões está vazio."));
        if (valor.Estado == TEstadoValorRegistro::Definido)
            pasta = valor.Valor;
        else
            pasta = PastaDoPrograma() + QStringLiteral("/Configuracao");
    }
    if (!QDir::isAbsolutePath(pasta))
        throw EConexoes(QStringLiteral("A pasta de configuração deve ser absoluta."));
    return QDir::cleanPath(pasta);
}

void VerificarPastaNaoRedirecionada(const QString &ACaminho)
{
    try {
        GarantirDentroDaRaiz(QStringLiteral("/"), ACaminho);
    } catch (const ECaminhoForaDaRaiz &) {
        throw EConexoes(QStringLiteral("A pasta de configuração está redirecionada."));
    } catch (const EOSError &) {
        // An item that cannot be examined (no search permission above it, a name too long) cannot be reached
        // through a link either; the operation that follows meets the same failure and reports it in its own
        // words.
    }
}

TConexaoLocal ValidarConexaoLocal(const TConexaoLocal &AConexao)
{
    TConexaoLocal conexao = AConexao;
    conexao.URLCentral = THTTP::NormalizarOrigem(AConexao.URLCentral, true);
    conexao.Destino.UUIDAmbiente = NormalizarUUID(AConexao.Destino.UUIDAmbiente);
    if (conexao.Destino.UUIDAmbiente == TextoUUIDNulo())
        throw EConexoes(QStringLiteral("O cliente configurado é inválido."));
    conexao.Destino.URLLogin = THTTP::ValidarDestinoHTTPS(AConexao.Destino.URLLogin);
    conexao.NomeCliente = Trim(AConexao.NomeCliente);
    // A lone surrogate would be written as a "\u" escape that the strict reader refuses, leaving a file that
    // blocks every later reading and writing.
    if (conexao.NomeCliente.isEmpty() || conexao.NomeCliente.size() > LimiteNomeCliente ||
        conexao.NomeCliente.contains(QChar(u'\0')) || conexao.NomeCliente.contains(QLatin1Char('\r')) ||
        conexao.NomeCliente.contains(QLatin1Char('\n')) || !conexao.NomeCliente.isValidUtf16())
        throw EConexoes(QStringLiteral("O nome da conexão é inválido."));
    return conexao;
}

TConexoes::TConexoes(const QString &ADiretorio)
    : FArquivo(ObterDiretorioConexoes(ADiretorio) + QStringLiteral("/conexoes.json"))
{
    VerificarPastaNaoRedirecionada(FArquivo);
}

bool TConexoes::Existe() const
{
    VerificarPastaNaoRedirecionada(FArquivo);
    struct stat dados
    {
    };
    if (::stat(QFile::encodeName(FArquivo).constData(), &dados) == 0)
        return true;
    if (errno == ENOENT || errno == ENOTDIR)
        return false;
    throw EConexoes(QStringLiteral("Não foi possível consultar a configuração das conexões."));
}

QList<TConexaoLocal> TConexoes::Listar(const QString &AURLCentral) const
{
    const QString origem = THTTP::NormalizarOrigem(AURLCentral, true);
    QList<TConexaoLocal> resultado;
    for (const TConexaoLocal &conexao : Ler()) {
        if (conexao.URLCentral == origem)
            resultado.append(conexao);
    }
    return resultado;
}

void TConexoes::Salvar(const TConexaoLocal &AConexao)
{
    const TConexaoLocal conexao = ValidarConexaoLocal(AConexao);
    const auto bloqueio = AbrirBloqueio();
    QList<TConexaoLocal> lista = Ler();
    const QString chave = ChaveConexao(conexao);
    for (TConexaoLocal &existente : lista) {
        if (ChaveConexao(existente) == chave) {
            existente = conexao;
            Gravar(lista);
            return;
        }
    }
    if (lista.size() >= LimiteConexoes)
        throw EConexoes(QStringLiteral("Há conexões demais na configuração."));
    lista.append(conexao);
    Gravar(lista);
}

void TConexoes::Remover(const QString &AURLCentral, const QString &AUUID)
{
    TConexaoLocal alvo;
    alvo.URLCentral = THTTP::NormalizarOrigem(AURLCentral, true);
    alvo.Destino.UUIDAmbiente = NormalizarUUID(AUUID);
    const QString chave = ChaveConexao(alvo);
    const auto bloqueio = AbrirBloqueio();
    QList<TConexaoLocal> lista = Ler();
    lista.removeIf([&](const TConexaoLocal &AConexao) { return ChaveConexao(AConexao) == chave; });
    Gravar(lista);
}

QList<TConexaoLocal> TConexoes::Ler() const
{
    if (!Existe())
        return {};
    // What another user could have put or changed in the folder is never offered: logging in through it
    // would send the password wherever that user chose.
    // Its file is the one the person asked for: told in that file's words, never a list that looks empty.
    if (!PastaConfiavel(QFileInfo(FArquivo).absolutePath()))
        throw EConexoes(MensagemLeituraConexoes());
    try {
        const TDescritor arquivo = AbrirArquivoConfiavel(FArquivo, ::geteuid());
        return LerConteudo(LerDescritorLimitado(arquivo.Valor(), FArquivo, LimiteBytesArquivo));
    } catch (const EArquivoRecusado &e) {
        RegistrarIgnoradoNasConexoes(e.Message());
        throw EConexoes(MensagemLeituraConexoes());
    } catch (const EOSError &e) {
        if (e.ErrorCode() == ENOENT || e.ErrorCode() == ENOTDIR)
            return {};
        throw EConexoes(MensagemLeituraConexoes());
    } catch (const Exception &) {
        // The entry and format messages would point at one detail while the whole file is refused.
        throw EConexoes(MensagemLeituraConexoes());
    }
}

QString TConexoes::CriarPasta() const
{
    VerificarPastaNaoRedirecionada(FArquivo);
    const QString pasta = QFileInfo(FArquivo).absolutePath();
    struct stat dados
    {
    };
    if (::lstat(QFile::encodeName(pasta).constData(), &dados) == 0 && S_ISDIR(dados.st_mode))
        return pasta;
    // Whoever made the folder would own it, and nobody else would believe or write what it holds. Root's is
    // everyone's to believe; an ordinary user makes it only in a folder of their own that nobody else may add
    // to (beside a program installed for them), so where every user may create it, none takes it first.
    const QString acima = QFileInfo(pasta).absolutePath();
    if (::geteuid() != 0 && ExisteCaminho(acima) && !PastaPropria(acima))
        throw EConexoes(MensagemPermissao());
    try {
        CriarPastaComPais(pasta, ModoPastaConexoes);
    } catch (const EOSError &) {
        throw EConexoes(MensagemPermissao());
    }
    return pasta;
}

std::unique_ptr<TBloqueioArquivo> TConexoes::AbrirBloqueio()
{
    // Only the folder's owner saves in it, so nobody else needs to read, let alone hold, its lock. A folder
    // others could write (or that is theirs) is never written in: what the list says there is not believed.
    if (!PastaConfiavel(CriarPasta()))
        throw EConexoes(MensagemPermissao());
    try {
        return std::make_unique<TBloqueioArquivo>(FArquivo, EsperaBloqueioGravacaoMs, 0600);
    } catch (const EArquivoBloqueado &) {
        throw EConexoes(QStringLiteral(
            "Não foi possível gravar a configuração: o arquivo de conexões está em uso por outra gravação."));
    } catch (const EOSError &) {
        throw EConexoes(MensagemPermissao());
    }
}

void TConexoes::Gravar(const QList<TConexaoLocal> &AConexoes)
{
    TJSONValor lista = TJSONValor::Lista();
    for (const TConexaoLocal &conexao : AConexoes) {
        TJSONValor entrada = TJSONValor::Objeto();
        entrada.AdicionarMembro(QStringLiteral("nome_cliente"), TJSONValor::Texto(conexao.NomeCliente));
        entrada.AdicionarMembro(QStringLiteral("url_central"), TJSONValor::Texto(conexao.URLCentral));
        entrada.AdicionarMembro(QStringLiteral("uuid_ambiente"),
                                TJSONValor::Texto(conexao.Destino.UUIDAmbiente));
        entrada.AdicionarMembro(QStringLiteral("url_login"), TJSONValor::Texto(conexao.Destino.URLLogin));
        lista.AdicionarItem(entrada);
    }
    TJSONValor raiz = TJSONValor::Objeto();
    raiz.AdicionarMembro(QStringLiteral("formato"), TJSONValor::Inteiro(1));
    raiz.AdicionarMembro(QStringLiteral("conexoes"), lista);

    const QByteArray conteudo = EscreverJSON(raiz);
    if (conteudo.size() > LimiteBytesArquivo)
        throw EConexoes(QStringLiteral("Configuração de conexões excede o limite."));
    // Readable by every operator of the installation, who all see the same saved connections.
    EscreverArquivoAtomico(FArquivo, conteudo,
                           FArquivo + QLatin1Char('.') + NovoUUID() + QStringLiteral(".tmp"), 0644);
}
