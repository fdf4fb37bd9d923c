#pragma once

#include "framework/http/http.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/servidor_http_falso.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Answers of the central platform as the fake server gives them: the request id and "no-store" that the
// identification's reader demands, and a JSON body.
inline const QByteArray IdRequisicaoPlataforma = "4b0c1c2e-9a51-4a53-8d4e-2f1b8f6c0a11";
inline const QString Credencial43 = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
inline const QString Token43 = QStringLiteral("BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB");
inline const QString Cursor43 = QStringLiteral("CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC");

inline TRespostaRoteirizada RespostaPlataforma(int AStatus, const QByteArray &ACorpo)
{
    TRespostaRoteirizada Resposta = TRespostaRoteirizada::Json(AStatus, ACorpo);
    Resposta.ComCabecalho("X-Quelvora-Id-Requisicao", IdRequisicaoPlataforma);
    Resposta.ComCabecalho("Cache-Control", "no-store");
    return Resposta;
}

inline TRespostaRoteirizada ErroPlataforma(int AStatus, const QByteArray &ACodigo,
                                           const QByteArray &AMensagem = "Recusado pela plataforma.")
{
    return RespostaPlataforma(AStatus, "{\"codigo\":\"" + ACodigo + "\",\"mensagem\":\"" + AMensagem + "\"}");
}

// The registration of an identification, echoing the UUID the client chose.
inline TRespostaRoteirizada RegistroEcoado(int AStatus = 201)
{
    TRespostaRoteirizada Resposta = RespostaPlataforma(AStatus, QByteArray());
    Resposta.CorpoDaRequisicao = [](const TRequisicaoGravada &ARequisicao) {
        const qsizetype Inicio = ARequisicao.Corpo.indexOf("\"uuid_identificacao\":\"") + 22;
        return "{\"uuid_identificacao\":\"" + ARequisicao.Corpo.mid(Inicio, 36) +
               "\",\"situacao\":\"identificacao_registrada\",\"expira_em_utc\":\"2026-12-12T18:30:00Z\"}";
    };
    return Resposta;
}

// An e-mail identification that the platform accepts at every step, with the code "123456".
inline void RotearIdentificacaoAceita(TServidorHTTPFalso &AServidor)
{
    AServidor.Rotear("POST", "/v1/plataforma/identificacoes", RegistroEcoado());
    AServidor.Rotear("POST", "/v1/plataforma/identificacoes/confirmacao/envio",
                     RespostaPlataforma(202, "{\"situacao\":\"aceito_pelo_smtp\"}"));
    AServidor.Rotear("POST", "/v1/plataforma/identificacoes/confirmacao",
                     RespostaPlataforma(
                         200, "{\"situacao\":\"identificado\",\"expira_em_utc\":\"2026-12-12T19:00:00Z\"}"));
}

// The token the client sent with its confirmation (the discovery token, also the registration's).
inline QByteArray TokenConfirmadoEnviado(const TServidorHTTPFalso &AServidor)
{
    for (const TRequisicaoGravada &Requisicao : AServidor.Requisicoes())
        if (Requisicao.Alvo == "/v1/plataforma/identificacoes/confirmacao")
            return Requisicao.Corpo.mid(Requisicao.Corpo.indexOf("\"token_descoberta\":\"") + 20, 43);
    return {};
}

// Every request carries the program's identity, which a test sets once.
inline void ConfigurarIdentidadePlataformaTeste()
{
    THTTP::ConfigurarIdentidadeAplicacao(TPlataformaIdentidadeAplicacao::Create(
        QStringLiteral("quelvora-erp-desktop"), QStringLiteral("0.2.0"), 3));
}

// A local data folder of the user's own for one test: the protection keeps its key there and the request
// store its files. LOCALAPPDATA is put back afterwards.
class TDadosLocaisTeste final
{
public:
    TDadosLocaisTeste()
        : FAmbiente({"LOCALAPPDATA"})
    {
        qputenv("LOCALAPPDATA", QFile::encodeName(FPasta.path()));
    }
    TDadosLocaisTeste(const TDadosLocaisTeste &) = delete;
    TDadosLocaisTeste &operator=(const TDadosLocaisTeste &) = delete;

private:
    TAmbienteSalvo FAmbiente;
    QTemporaryDir FPasta;
};
