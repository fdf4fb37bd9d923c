#include "framework/session/central.h"

#include "framework/base/arquivo_atomico.h"
#include "framework/base/arquivo_exclusivo.h"
#include "framework/base/descritor_arquivo.h"
#include "framework/base/texto.h"
#include "framework/http/http.h"
#include "framework/json/json.h"
#include "framework/session/conexoes.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 LimiteBytesPlataforma = 4096;

QString MensagemLeituraPlataforma()
{
    return QStringLiteral("Não foi possível ler plataforma.json. Confira a configuração da central.");
}

// The central address the file gives decides where every user's registration goes. Only a regular file of
// the administrator (root) or of the user running the program, which no one else may change or have
// hard-linked there, is read.
QString LerOrigemDoArquivo(const QString &AArquivo)
{
    const TDescritor arquivo = AbrirArquivoConfiavel(AArquivo, ::geteuid());
    const QByteArray bytes = LerDescritorLimitado(arquivo.Valor(), AArquivo, LimiteBytesPlataforma);
    if (bytes.isEmpty())
        throw ECentral(MensagemLeituraPlataforma());
    TOpcoesLeituraJSON opcoes;
    opcoes.LimiteBytes = LimiteBytesPlataforma;
    opcoes.ProfundidadeMaxima = 1;
    opcoes.NomesRepetidos = TNomesRepetidosJSON::RecusarEmTodoNivel;
    opcoes.AceitarBOM = true;
    const TJSONValor raiz = LerJSON(bytes, opcoes);
    if (!raiz.EhObjeto() || raiz.Membros().size() != 2)
        throw ECentral(MensagemLeituraPlataforma());
    const TJSONValor *formato = raiz.Membro(u"formato");
    const TJSONValor *url = raiz.Membro(u"url_central");
    if (!formato || !formato->EhNumero() || formato->TextoNumero() != QStringLiteral("1") || !url ||
        !url->EhTexto())
        throw ECentral(MensagemLeituraPlataforma());
    return THTTP::NormalizarOrigem(url->ValorTexto(), false);
}

} // namespace

QString ObterURLCentral(const QString &ADiretorio)
{
    const QString arquivo = ObterDiretorioConexoes(ADiretorio) + QStringLiteral("/plataforma.json");
    VerificarPastaNaoRedirecionada(arquivo);

    struct stat dados
    {
    };
    if (::stat(QFile::encodeName(arquivo).constData(), &dados) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            throw ECentral(QStringLiteral("Não foi possível consultar plataforma.json."));
        const QString variavel = Trim(qEnvironmentVariable("QUELVORA_CADASTRO_URL_CENTRAL"));
        return variavel.isEmpty() ? QString() : THTTP::NormalizarOrigem(variavel, true);
    }

    try {
        // The address decides where every user's registration goes: a folder another user could have put
        // the file in is no better than that user's own file.
        if (!PastaConfiavel(QFileInfo(arquivo).absolutePath()))
            throw ECentral(MensagemLeituraPlataforma());
        return LerOrigemDoArquivo(arquivo);
    } catch (const EArquivoRecusado &e) {
        RegistrarIgnoradoNasConexoes(e.Message());
        throw ECentral(MensagemLeituraPlataforma());
    } catch (const Exception &) {
        // Whatever the detail, the administrator has one file to mend.
        throw ECentral(MensagemLeituraPlataforma());
    }
}
