#pragma once

#include "framework/http/http.h"
#include "framework/session/sessao_interfaces.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <memory>

// The fake ERP server with "maria" logged in (token "at-1", company 3, unit 14), and what the tests of this
// area ask of it: the requests since the last mark, the one request a call made with the session's
// credentials, and a session that refuses every call.
class TAPIPessoasTeste final
{
public:
    TAPIPessoasTeste()
        : FSessao(std::make_unique<TSessaoTeste>())
    {
        FSessao->Entrar();
    }

    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }
    static std::shared_ptr<ISessaoContextoAutenticado> Contexto() { return SessaoContextoAutenticado(); }
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }

    // Before each test: only the session's renewal route stays, so no route of an earlier test answers.
    void Recomecar()
    {
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        Marcar();
    }

    void Marcar() { FMarca = FSessao->Servidor().QuantidadeRequisicoes(); }
    QList<TRequisicaoGravada> Novas() const { return FSessao->Servidor().Requisicoes().mid(FMarca); }

    // Fails the running test unless exactly one request arrived since the mark, with the session's token,
    // company and unit.
    TRequisicaoGravada UnicaRequisicao() const
    {
        const QList<TRequisicaoGravada> novas = Novas();
        if (novas.size() != 1) {
            QTest::qFail(qPrintable(QStringLiteral("esperada uma requisição, chegaram %1").arg(novas.size())),
                         __FILE__, __LINE__);
            return TRequisicaoGravada();
        }
        const TRequisicaoGravada &requisicao = novas.first();
        if (requisicao.Cabecalho("Authorization") != "Bearer at-1" ||
            requisicao.Cabecalho("X-Quelvora-Empresa") != "3" ||
            requisicao.Cabecalho("X-Quelvora-Unidade") != "14")
            QTest::qFail("a requisição não leva o token, a empresa e a unidade da sessão", __FILE__,
                         __LINE__);
        return requisicao;
    }

    static TRespostaRoteirizada ErroAPI(int AStatus, const QByteArray &ACodigo, const QByteArray &AMensagem)
    {
        return TRespostaRoteirizada::Json(AStatus, "{\"codigo\":\"" + ACodigo + "\",\"mensagem\":\"" +
                                                       AMensagem + "\"}");
    }

private:
    std::unique_ptr<TSessaoTeste> FSessao;
    qsizetype FMarca = 0;
};

// A session that is not logged in: every call is refused before anything is sent.
class TContextoSemSessao final : public ISessaoContextoAutenticado
{
public:
    QString ObterTokenAcesso() override { return QString(); }
    int ObterIdEmpresa() override { return 0; }
    int ObterIdUnidadeOper() override { return 0; }
    bool PossuiAcessoEContexto() override { return false; }
    bool EstaAutenticado() override { return false; }
};
