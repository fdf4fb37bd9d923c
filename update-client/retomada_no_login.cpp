#include "update-client/retomada_no_login.h"

#include "framework/base/excecoes.h"
#include "framework/base/texto.h"
#include "framework/domain/plataforma.h"
#include "platform/execucao_unica.h"
#include "update-client/registro_operacao.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The longest command Windows runs from a run-once value; kept on every platform so an installation that
// works here also resumes there.
constexpr qsizetype ComprimentoMaximoComando = 260;

const QString ParametroRetomada = QStringLiteral("/RETOMARATUALIZACAO=");

QString NomeValor(const QString &AProduto)
{
    if (!EhSlugValido(AProduto))
        throw EArgumentException(QStringLiteral("O produto da continuação da atualização é inválido."));
    return QStringLiteral("!Quelvora.Atualizacao.") + AProduto;
}

// Windows refuses double quotes and control characters in file names; here a control character (a line
// break above all) would also split the autostart entry that holds the command, so both are refused.
bool CaminhoAceitavel(const QString &ACaminho)
{
    if (!ACaminho.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : ACaminho) {
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

} // namespace

void RegistrarRetomadaNoLogin(const QString &AProduto, const QString &ACaminhoAtualizador,
                              const QString &AIdOperacao)
{
    if (!CaminhoAceitavel(ACaminhoAtualizador))
        throw EArgumentException(QStringLiteral("O caminho do atualizador da continuação é inválido."));
    const QString caminho = QDir::cleanPath(ACaminhoAtualizador);
    if (!QFileInfo(caminho).isFile())
        throw EArgumentException(QStringLiteral("O atualizador da continuação não foi encontrado."));

    const QString comando = QLatin1Char('"') + caminho + QStringLiteral("\" ") + ParametroRetomada +
                            NormalizarIdOperacao(AIdOperacao);
    if (comando.size() > ComprimentoMaximoComando)
        throw EArgumentException(
            QStringLiteral("O caminho instalado é longo demais para retomar a atualização."));

    const QString nome = NomeValor(AProduto);
    QString existente;
    bool existe = false;
    try {
        existe = LerValorExecucaoUnica(nome, existente);
    } catch (const EOSError &) {
        throw EInOutError(QStringLiteral("Não foi possível registrar a continuação da atualização."));
    }
    if (existe && !MesmoTextoASCII(existente, comando))
        throw EInOutError(QStringLiteral("Já existe uma atualização pendente para este produto."));
    try {
        GravarValorExecucaoUnica(nome, comando);
    } catch (const EOSError &) {
        throw EInOutError(QStringLiteral("Não foi possível registrar a continuação da atualização."));
    }
}

void RemoverRetomadaNoLogin(const QString &AProduto, const QString &AIdOperacao)
{
    const QString nome = NomeValor(AProduto);
    const QString fimEsperado = QLatin1Char(' ') + ParametroRetomada + NormalizarIdOperacao(AIdOperacao);
    // A value that cannot be read or removed is left to the updater: when Windows runs it at the next log-on
    // for an operation that has already ended, the updater removes it itself.
    try {
        QString comando;
        if (!LerValorExecucaoUnica(nome, comando))
            return;
        if (comando.size() < fimEsperado.size() ||
            !MesmoTextoASCII(comando.right(fimEsperado.size()), fimEsperado))
            return;
        RemoverValorExecucaoUnica(nome);
    } catch (const EOSError &) {
    }
}
