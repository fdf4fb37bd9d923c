// The one paged-envelope reader under the strictness each list sets: which members a list requires, which it
// reads leniently, and whose words a refusal carries (the list's "RESPOSTA_INVALIDA" or the JSON reader's
// own). One table of the five ways the clients read a page against the ways a page goes wrong.
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/http/resposta_api.h"
#include "tests/support/programa_testes.h"

#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace tst_envelope_lista {

namespace {

// A list that names its refusals (registers, stock documents) with a required flag; a sales list, the same
// with a lenient flag; a list whose members the JSON reader requires (purchase orders); one where null is
// no rows and the flag is lenient (goods receipts); and one whose rows have a name of their own, missing or
// null being no rows, read after its required flag (supplier divergences).
enum class TRegra
{
    Mensagem,
    MensagemFlagTolerante,
    ExigidaPeloLeitor,
    NuloVazioFlagTolerante,
    MembroProprioFlagPrimeiro
};

TMensagensListaAPI Mensagens(TRegra ARegra)
{
    TMensagensListaAPI mensagens{u"corpo"_s, u"ausente"_s, u"item"_s};
    switch (ARegra) {
    case TRegra::Mensagem:
        break;
    case TRegra::MensagemFlagTolerante:
        mensagens.ProximaPaginaTolerante = true;
        break;
    case TRegra::ExigidaPeloLeitor:
        mensagens.Ausente.clear();
        break;
    case TRegra::NuloVazioFlagTolerante:
        mensagens.Ausente.clear();
        mensagens.NuloComoVazio = true;
        mensagens.ProximaPaginaTolerante = true;
        break;
    case TRegra::MembroProprioFlagPrimeiro:
        mensagens.Ausente.clear();
        mensagens.Membro = u"linhas"_s;
        mensagens.AusenteComoVazio = true;
        mensagens.NuloComoVazio = true;
        mensagens.ProximaPaginaPrimeiro = true;
        break;
    }
    return mensagens;
}

// "n linha(s), próxima sim|não", "api: <mensagem>" (RESPOSTA_INVALIDA) or "json" (the JSON reader's error).
QString Desfecho(TRegra ARegra, const QByteArray &ACorpo)
{
    THTTPResposta resposta;
    resposta.DefinirCodigoStatus(200);
    resposta.AdicionarAoCorpo(ACorpo.constData(), ACorpo.size());
    try {
        const TPaginaAPI<int> pagina =
            LerPaginaDaResposta<int>(resposta, Mensagens(ARegra), [](const TJSONValor &) { return 1; });
        return u"%1 linha(s), próxima %2"_s.arg(pagina.Dados.size())
            .arg(pagina.TemProximaPagina ? u"sim"_s : u"não"_s);
    } catch (const EHTTPErro &erro) {
        if (erro.CodigoErro() != u"RESPOSTA_INVALIDA"_s || erro.CodigoStatusHTTP() != 200)
            return u"outro erro: "_s + erro.CodigoErro();
        return u"api: "_s + erro.Message();
    } catch (const EJSONParseException &) {
        return u"json"_s;
    }
}

struct TCaso
{
    const char *Nome;
    TRegra Regra;
    QByteArray Corpo;
    QString Esperado;
};

const QList<TCaso> &Casos()
{
    const QByteArray semDados = "{\"tem_proxima_pagina\":true}";
    const QByteArray dadosNulos = "{\"dados\":null,\"tem_proxima_pagina\":true}";
    const QByteArray dadosTexto = "{\"dados\":\"x\",\"tem_proxima_pagina\":true}";
    const QByteArray linhaNumero = "{\"dados\":[{},1],\"tem_proxima_pagina\":true}";
    const QByteArray semFlag = "{\"dados\":[{}]}";
    const QByteArray flagTexto = "{\"dados\":[{}],\"tem_proxima_pagina\":\"true\"}";
    const QByteArray certa = "{\"dados\":[{},{}],\"tem_proxima_pagina\":true}";
    static const QList<TCaso> casos = {
        {"mensagem: página certa", TRegra::Mensagem, certa, u"2 linha(s), próxima sim"_s},
        {"mensagem: corpo em lista", TRegra::Mensagem, "[]", u"api: corpo"_s},
        {"mensagem: sem dados", TRegra::Mensagem, semDados, u"api: ausente"_s},
        {"mensagem: dados nulos", TRegra::Mensagem, dadosNulos, u"api: ausente"_s},
        {"mensagem: dados em texto", TRegra::Mensagem, dadosTexto, u"api: ausente"_s},
        {"mensagem: linha que não é objeto", TRegra::Mensagem, linhaNumero, u"api: item"_s},
        {"mensagem: sem a flag", TRegra::Mensagem, semFlag, u"json"_s},
        {"mensagem: flag em texto", TRegra::Mensagem, flagTexto, u"json"_s},
        {"flag tolerante: página certa", TRegra::MensagemFlagTolerante, certa, u"2 linha(s), próxima sim"_s},
        {"flag tolerante: sem dados", TRegra::MensagemFlagTolerante, semDados, u"api: ausente"_s},
        {"flag tolerante: sem a flag", TRegra::MensagemFlagTolerante, semFlag, u"1 linha(s), próxima não"_s},
        {"flag tolerante: flag em texto", TRegra::MensagemFlagTolerante, flagTexto,
         u"1 linha(s), próxima não"_s},
        {"leitor: página certa", TRegra::ExigidaPeloLeitor, certa, u"2 linha(s), próxima sim"_s},
        {"leitor: sem dados", TRegra::ExigidaPeloLeitor, semDados, u"json"_s},
        {"leitor: dados nulos", TRegra::ExigidaPeloLeitor, dadosNulos, u"json"_s},
        {"leitor: dados em texto", TRegra::ExigidaPeloLeitor, dadosTexto, u"json"_s},
        {"leitor: linha que não é objeto", TRegra::ExigidaPeloLeitor, linhaNumero, u"api: item"_s},
        {"leitor: sem a flag", TRegra::ExigidaPeloLeitor, semFlag, u"json"_s},
        {"nulo vazio: dados nulos", TRegra::NuloVazioFlagTolerante, dadosNulos, u"0 linha(s), próxima sim"_s},
        {"nulo vazio: sem dados", TRegra::NuloVazioFlagTolerante, semDados, u"json"_s},
        {"nulo vazio: dados em texto", TRegra::NuloVazioFlagTolerante, dadosTexto, u"json"_s},
        {"nulo vazio: linha que não é objeto", TRegra::NuloVazioFlagTolerante, linhaNumero, u"api: item"_s},
        {"nulo vazio: flag em texto", TRegra::NuloVazioFlagTolerante, flagTexto,
         u"1 linha(s), próxima não"_s},
        // Read list first, a page wrong in both is refused for its row.
        {"mensagem: sem a flag, linha que não é objeto", TRegra::Mensagem, "{\"dados\":[1]}", u"api: item"_s},
        {"membro próprio: página certa", TRegra::MembroProprioFlagPrimeiro,
         "{\"linhas\":[{},{}],\"tem_proxima_pagina\":true}", u"2 linha(s), próxima sim"_s},
        {"membro próprio: só a flag", TRegra::MembroProprioFlagPrimeiro, semDados,
         u"0 linha(s), próxima sim"_s},
        {"membro próprio: dados em vez dele", TRegra::MembroProprioFlagPrimeiro, certa,
         u"0 linha(s), próxima sim"_s},
        {"membro próprio: nulo", TRegra::MembroProprioFlagPrimeiro,
         "{\"linhas\":null,\"tem_proxima_pagina\":false}", u"0 linha(s), próxima não"_s},
        {"membro próprio: em texto", TRegra::MembroProprioFlagPrimeiro,
         "{\"linhas\":\"x\",\"tem_proxima_pagina\":true}", u"json"_s},
        {"membro próprio: linha que não é objeto", TRegra::MembroProprioFlagPrimeiro,
         "{\"linhas\":[{},1],\"tem_proxima_pagina\":true}", u"api: item"_s},
        {"membro próprio: sem a flag, linha que não é objeto", TRegra::MembroProprioFlagPrimeiro,
         "{\"linhas\":[1]}", u"json"_s},
    };
    return casos;
}

} // namespace

class TTesteEnvelopeLista final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void regras_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < Casos().size(); ++i)
            QTest::newRow(Casos().at(i).Nome) << i;
    }

    void regras()
    {
        QFETCH(int, caso);
        const TCaso &c = Casos().at(caso);
        QCOMPARE(Desfecho(c.Regra, c.Corpo), c.Esperado);
    }

    // A row reader may take the answer too, to refuse a nested element with the answer's status.
    void leitorComResposta()
    {
        THTTPResposta resposta;
        resposta.DefinirCodigoStatus(207);
        const QByteArray corpo = "{\"dados\":[{\"n\":4}],\"tem_proxima_pagina\":false}";
        resposta.AdicionarAoCorpo(corpo.constData(), corpo.size());
        const TPaginaAPI<int> pagina = LerPaginaDaResposta<int>(
            resposta, Mensagens(TRegra::Mensagem),
            [](const THTTPResposta &AResposta, const TJSONValor &AObjeto) {
                return AResposta.CodigoStatus() * 10 + LerInteiroJSON(AObjeto, u"n"_s);
            });
        QCOMPARE(pagina.Dados, QList<int>{2074});
    }
};

QUELVORA_TESTE_MAIN(tst_envelope_lista, TTesteEnvelopeLista)

} // namespace tst_envelope_lista

#include "tst_envelope_lista.moc"
