#pragma once

#include "framework/http/http.h"
#include "platform/executavel_versao.h"
#include "tests/support/servidor_http_falso.h"
#include "tests/update-client/manifesto_teste.h"
#include "tools/support/escritor_pe.h"
#include "update-client/manifesto_tipos.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// The download server of the update tests: the TLS fake with the client's transfers trusting its CA for as
// long as the object lives, and the release it offers (manifest and installer) written to match.
class TServidorAtualizacoesTeste final
{
public:
    TServidorAtualizacoesTeste()
        : FServidor(TOpcoesTLSServidorFalso{})
    {
        THTTP::DefinirSubstituicaoTransporte(TSubstituicaoTransporteHTTP{FServidor.ArquivoCA(), {}});
    }
    ~TServidorAtualizacoesTeste() { THTTP::DefinirSubstituicaoTransporte(std::nullopt); }

    TServidorAtualizacoesTeste(const TServidorAtualizacoesTeste &) = delete;
    TServidorAtualizacoesTeste &operator=(const TServidorAtualizacoesTeste &) = delete;

    TServidorHTTPFalso &Servidor() { return FServidor; }
    QString Origem() const { return FServidor.Origem(); }
    static QByteArray CaminhoManifesto(const QByteArray &ACanal = "estavel")
    {
        return "/manifestos/v1/quelvora-erp-desktop/" + ACanal + "/windows/" + TextoArquiteturaCompilacao() +
               "/manifesto.json";
    }
    static QByteArray CaminhoInstalador() { return "/erp/setup-0.3.0.4.exe"; }

    // The client asks for and installs the architecture of this build.
    static QByteArray TextoArquiteturaCompilacao()
    {
        return TextoArquitetura(ArquiteturaDestaCompilacao()).toLatin1();
    }

    // An installer of "Quelvora ERP" for this build's architecture carrying AVersao in its version block.
    static QByteArray Instalador(const QString &AVersao = QStringLiteral("0.3.0.4"))
    {
        TDadosBlocoVersao dados;
        dados.Textos = {{QStringLiteral("ProductName"), QStringLiteral("Quelvora ERP")},
                        {QStringLiteral("ProductVersion"), AVersao},
                        {QStringLiteral("FileVersion"), AVersao}};
        TOpcoesPE opcoes;
        opcoes.BlocoVersao = MontarBlocoVersao(dados);
        if (ArquiteturaDestaCompilacao() == TAtualizacaoArquitetura::aaWin64)
            opcoes.Maquina = CMaquinaPEAMD64;
        return EscreverPE(opcoes);
    }

    // A manifest of version 0.3.0 build 4, valid now, offering AInstalador at this server's address.
    TManifestoTeste Manifesto(const QByteArray &AInstalador, qint64 ATamanho = -1) const
    {
        const QDateTime agora = QDateTime::currentDateTimeUtc();
        const auto data = [](const QDateTime &AData) {
            return '"' + AData.toString(Qt::ISODate).toLatin1() + '"';
        };
        TManifestoTeste manifesto;
        manifesto.Com("arquitetura", '"' + TextoArquiteturaCompilacao() + '"')
            .Com("publicado_em", data(agora.addDays(-1)))
            .Com("vence_em", data(agora.addDays(30)))
            .Com("pacote",
                 "{\"url\":\"" + Origem().toLatin1() + CaminhoInstalador() + "\",\"tamanho_bytes\":" +
                     QByteArray::number(ATamanho >= 0 ? ATamanho : AInstalador.size()) + ",\"sha256\":\"" +
                     QCryptographicHash::hash(AInstalador, QCryptographicHash::Sha256).toHex() + "\"}");
        return manifesto;
    }

    // Serves AManifesto on the stable channel's address and AInstalador at its own.
    void Publicar(const TManifestoTeste &AManifesto, const QByteArray &AInstalador)
    {
        FServidor.Rotear("GET", CaminhoManifesto(),
                         TRespostaRoteirizada::Texto(200, AManifesto.Json(), "application/json"));
        FServidor.Rotear("GET", CaminhoInstalador(),
                         TRespostaRoteirizada::Texto(200, AInstalador, "application/octet-stream"));
    }

    // An HTTPS origin on loopback where nothing listens.
    static QString OrigemSemServidor()
    {
        // A port the system just handed out and nobody listens on: bound, never listened to, closed.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        ::bind(fd, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco);
        ::getsockname(fd, reinterpret_cast<sockaddr *>(&endereco), &tamanho);
        ::close(fd);
        return QStringLiteral("https://localhost:%1").arg(ntohs(endereco.sin_port));
    }

private:
    TServidorHTTPFalso FServidor;
};
