#include "framework/session/conexoes_preferencias.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/domain/uuid.h"
#include "framework/http/http.h"
#include "platform/pastas_sistema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <memory>

namespace {

// The text sets no bound on this file; a few hundred environments fit many times over, and a file beyond
// this is not one of ours, so it is refused rather than read into memory or rewritten.
constexpr qint64 LimiteArquivoPreferencias = 1024 * 1024;

const QString SecaoCadastro = QStringLiteral("CADASTRO");
const QString ChavePedido = QStringLiteral("PEDIDO");
const QString SecaoLoginLocal = QStringLiteral("LOGIN_LOCAL");
const QString ChaveLogin = QStringLiteral("LOGIN");

QString SecaoDoLogin(const QString &AUUID)
{
    return AUUID.isEmpty() ? SecaoLoginLocal : NormalizarUUID(AUUID);
}

[[noreturn]] void FalharGravacaoPreferencia()
{
    throw EInvalidOpException(QStringLiteral("Não foi possível salvar a preferência deste usuário Windows."));
}

QString NomeArquivoDoEscopo(const QString &AEscopo)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(AEscopo.toUtf8(), QCryptographicHash::Sha256).toHex()) +
           QStringLiteral(".ini");
}

} // namespace

TConexoesPreferencias::TConexoesPreferencias(const QString &AURLCentral, const QString &ADiretorio,
                                             const QString &ADestinoFixo)
{
    QString pasta = ADiretorio;
    if (pasta.isEmpty()) {
        // A user whose local folder cannot be told is met below as an invalid folder, as an empty
        // LOCALAPPDATA is on Windows.
        const QString local = PastaDadosAplicativosLocalSeHouver();
        if (!local.isEmpty())
            pasta = local + QStringLiteral("/Quelvora/Desktop/Preferencias");
    }
    // Not QDir::isAbsolutePath, which also takes ":/..." for a Qt resource, where nothing can be written.
    if (!pasta.startsWith(QLatin1Char('/')))
        throw EArgumentException(QStringLiteral("Pasta de preferências inválida."));

    QString escopo;
    if (!AURLCentral.isEmpty())
        escopo = THTTP::NormalizarOrigem(AURLCentral, true);
    else if (!ADestinoFixo.isEmpty())
        escopo = QStringLiteral("local:") + ADestinoFixo;
    else
        throw EArgumentException(QStringLiteral("Preferência sem destino de login."));
    FArquivo = QDir::cleanPath(pasta + QLatin1Char('/') + NomeArquivoDoEscopo(escopo));
}

QString TConexoesPreferencias::Pedido() const
{
    const QString pedido = LerArquivo().LerTexto(SecaoCadastro, ChavePedido);
    return pedido.isEmpty() ? QString() : NormalizarUUID(pedido);
}

void TConexoesPreferencias::SalvarPedido(const QString &AUUID)
{
    GravarValor(SecaoCadastro, ChavePedido, AUUID.isEmpty() ? QString() : NormalizarUUID(AUUID));
}

QString TConexoesPreferencias::Login(const QString &AUUID) const
{
    const QString secao = SecaoDoLogin(AUUID);
    return LerArquivo().LerTexto(secao, ChaveLogin);
}

void TConexoesPreferencias::SalvarLogin(const QString &AUUID, const QString &ALogin, bool ALembrar)
{
    const QString secao = SecaoDoLogin(AUUID);
    const QString login = ALembrar ? Trim(ALogin) : QString();
    // Refused before the disk is touched: the lines after the break would read back as sections and keys of
    // their own, such as another pending request.
    if (login.contains(QLatin1Char('\r')) || login.contains(QLatin1Char('\n')))
        throw EArgumentException(QStringLiteral("O login não pode conter quebras de linha."));
    GravarValor(secao, ChaveLogin, login);
}

TArquivoIni TConexoesPreferencias::LerArquivo() const
{
    // Nothing saved yet, as Windows answers for a missing file or a missing folder on its path.
    const std::optional<QByteArray> bytes = LerArquivoLimitadoSeExistir(FArquivo, LimiteArquivoPreferencias);
    return bytes ? TArquivoIni::DeBytes(*bytes) : TArquivoIni();
}

void TConexoesPreferencias::GravarValor(const QString &ASecao, const QString &AChave, const QString &AValor)
{
    if (!QDir().mkpath(QFileInfo(FArquivo).absolutePath()))
        FalharGravacaoPreferencia();
    std::unique_ptr<TBloqueioArquivo> bloqueio;
    try {
        bloqueio = std::make_unique<TBloqueioArquivo>(FArquivo, EsperaBloqueioGravacaoMs);
    } catch (const EArquivoBloqueado &) {
        throw EInvalidOpException(
            QStringLiteral("Não foi possível salvar a preferência deste usuário Windows: "
                           "o arquivo está em uso por outra gravação."));
    } catch (const EOSError &) {
        FalharGravacaoPreferencia();
    }

    // An unreadable file (invalid UTF-8, too large) stops the write here, so it is never replaced by a file
    // that kept only the one value.
    TArquivoIni ini = LerArquivo();
    ini.EscreverTexto(ASecao, AChave, AValor);
    const QByteArray conteudo = ini.ParaBytes();
    if (conteudo.size() > LimiteArquivoPreferencias)
        FalharGravacaoPreferencia();
    EscreverArquivoAtomico(FArquivo, conteudo,
                           FArquivo + QLatin1Char('.') + NovoUUID() + QStringLiteral(".tmp"));
}
