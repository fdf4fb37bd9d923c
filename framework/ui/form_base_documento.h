#pragma once

#include "framework/base/excecoes.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base_cadastro.h"
#include "framework/ui/selo.h"

#include <QAction>
#include <QDateTime>
#include <QList>
#include <QMenu>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

// What every document page (sale, quote, order, pick-up, reversal, purchase order, goods receipt, stock
// documents) adds to the register kit: the document's situations, its life-cycle actions in the footer, one
// runner for them, and the clock a new document's date comes from.

// One situation a document may be in: the code the server writes, the list badge (its palette tones) and the
// record badge (text, tone, hint), and whether a document in it may still be changed and deleted.
struct TSituacaoDocumento
{
    QString Codigo;
    QString Texto;
    TSeloTom Tom = stNeutro;
    QString Dica;
    bool Editavel = false;
    bool Excluivel = false;
    int PaletaTexto = 5;
    int PaletaSelo = 2;
};

// A family's situations. The list shows a code none of them carries as it came, muted; the record badge
// shows Outra for it, and such a document is never changed nor deleted.
struct TSituacoesDocumento
{
    QList<TSituacaoDocumento> Conhecidas;
    TSituacaoDocumento Outra;

    // The situation of ACodigo (ASCII case ignored), or none.
    const TSituacaoDocumento *Procurar(const QString &ACodigo) const;
    // The situation of ACodigo, or Outra.
    const TSituacaoDocumento &DoCodigo(const QString &ACodigo) const;
    // The list column's badges, one per known code.
    QList<TSeloCodigo> Selos() const;
};

// One entry of a footer button's drop-down ("Gerar a partir de um orçamento"): its caption and hint; an
// entry without Executar is listed disabled, so a person sees what the page will offer. On a document page
// it is listed only while Visivel agrees (none: always) and enabled only with the page right Direito (empty:
// none needed), both asked again whenever the footer is.
struct TEntradaMenuDocumento
{
    const char *Nome = "";
    QString Legenda;
    QString Dica;
    std::function<void()> Executar;
    QString Direito = {};
    std::function<bool()> Visivel = {};
};

// A drop-down of AEntradas, owned by AParent, in the program's menu look: each entry an action named by its
// Nome, with its hint shown as the pointer rests on it.
QMenu *CriarMenuDocumento(QWidget *AParent, const QList<TEntradaMenuDocumento> &AEntradas);

// What an action that the situation alone does not decide shows for the document viewed: whether it is
// shown and enabled, and its caption and hint (a purchase order's "Liberar" that becomes "Finalizar").
struct TEstadoAcaoDocumento
{
    bool Visivel = false;
    bool Habilitada = false;
    QString Legenda;
    QString Dica;
};

// A footer action of a document's life cycle ("Finalizar", "Estornar", "Imprimir"): shown while a stored
// document is viewed in one of VisivelEm, enabled in one of HabilitadaEm when the user holds Direito (a
// right of the page's descriptor; empty: none needed). Without the right it stays shown, disabled, with
// DicaSemDireito as its hint (empty: the same hint). An action with Menu is a split button whose click, on
// either part, opens that menu right below it (Executar is then not used). An action with Estado asks it
// instead, whenever the footer is asked, and is never enabled while the document is being edited. Perigo
// gives it the danger look of Excluir.
struct TAcaoDocumento
{
    const char *Nome = "";
    QString Legenda;
    QString Dica;
    QStringList VisivelEm;
    QStringList HabilitadaEm;
    QString Direito;
    std::function<void()> Executar;
    QList<TEntradaMenuDocumento> Menu = {};
    QString DicaSemDireito = {};
    std::function<TEstadoAcaoDocumento()> Estado = {};
    bool Perigo = false;
};

// A refusal of the server the user may overrule: when an action's call raises EHTTPErro with CodigoErro, the
// question is the error's message, two line breaks and Pergunta; Yes sends the call once more, confirmed.
struct TConfirmacaoServidor
{
    QString CodigoErro;
    QString Pergunta;
};

// The code of a situation member, a letter or a text ("" for none).
inline QString CodigoSituacaoDocumento(QChar ACodigo)
{
    return ACodigo.isNull() ? QString() : QString(ACodigo);
}
inline QString CodigoSituacaoDocumento(const QString &ACodigo)
{
    return ACodigo;
}

// "Now" for the document pages: the date and time a new document starts with. Tests set a fixed clock; a
// null one restores the system's. Answers the clock that was in place.
using TRelogioDocumento = std::function<QDateTime()>;
QDateTime AgoraDocumento();
TRelogioDocumento DefinirRelogioDocumento(TRelogioDocumento ARelogio);

// The words a document page adds to the register's.
struct TTextosDocumento
{
    QString Identificacao;    // "... nº %d", with the document's number
    QString SomenteConsulta;  // Editar on a document its situation keeps as it is
    QString NaoExclui;        // Excluir on one it keeps
    QString PerguntaExclusao; // "... nº %d?", with the number
};

// A document page over records TRegistro listed as rows TLinha. Both carry Id (64 bits), Numero (the number
// shown to the user), Situacao (a letter or a text) and Versao. The situation table decides the badges and
// whether Editar and Excluir act, in the list and while a document is shown; the actions declared with
// DeclararAcao follow the document shown; ExecutarAcaoDocumento is the one way an action reaches the server.
template<class TRegistro, class TLinha>
class TfrmDocumento : public TfrmCadastro<TRegistro, TLinha>
{
public:
    using TfrmCadastro<TRegistro, TLinha>::TfrmCadastro;

    const TSituacoesDocumento &Situacoes() const { return FSituacoes; }
    const TTextosDocumento &TextosDocumento() const { return FTextosDocumento; }

protected:
    using TBase = TfrmCadastro<TRegistro, TLinha>;

    // Set from the page's constructor.
    void DefinirSituacoes(const TSituacoesDocumento &ASituacoes) { FSituacoes = ASituacoes; }
    void DefinirTextosDocumento(const TTextosDocumento &ATextos) { FTextosDocumento = ATextos; }

    // The list column of the situation badge.
    TColunaCadastro<TLinha> ColunaSituacao(const QString &ATitulo, int ALargura) const
    {
        return TColunaCadastro<TLinha>::SeloPorCodigo(
            ATitulo, ALargura, [](const TLinha &ALinha) { return CodigoSituacaoDocumento(ALinha.Situacao); },
            FSituacoes.Selos());
    }

    // Adds the action's button to the footer (from CriarControles), in the order the actions lead.
    TBotao *DeclararAcao(const TAcaoDocumento &AAcao)
    {
        const int indice = static_cast<int>(FAcoes.size());
        TBotao *botao = this->AdicionarAcaoRodape(
            AAcao.Nome, AAcao.Legenda, bsSecundario,
            [this, indice](TEstadoCrud) { return AcaoVisivel(indice); }, false,
            [this, indice] { return AcaoHabilitada(indice); });
        botao->setToolTip(AAcao.Dica);
        FAcoes.append({AAcao, botao});
        if (!AAcao.Menu.isEmpty()) {
            QMenu *menu = CriarMenuDocumento(botao, AAcao.Menu);
            FMenus.append({menu, AAcao.Menu});
            botao->DefinirDividido(true);
            botao->DefinirMenuSuspenso(menu);
            QObject::connect(botao, &TBotao::clicked, this, [this, indice, botao, menu] {
                if (AcaoHabilitada(indice) && !this->Processando())
                    AbrirMenuJuntoDe(botao, menu);
            });
            return botao;
        }
        if (AAcao.Executar)
            QObject::connect(botao, &TBotao::clicked, this, [this, indice] {
                if (AcaoHabilitada(indice) && !this->Processando())
                    FAcoes.at(indice).Acao.Executar();
            });
        return botao;
    }
    TBotao *BotaoAcao(int AIndice) const { return FAcoes.at(AIndice).Botao; }

    // Turns "Novo" into a split button whose drop-down holds AEntradas (from CriarControles); a click on its
    // main part still begins a new document. Answers the menu.
    QMenu *DeclararMenuNovo(const QList<TEntradaMenuDocumento> &AEntradas)
    {
        QMenu *menu = CriarMenuDocumento(this->btnNovo, AEntradas);
        FMenus.append({menu, AEntradas});
        this->btnNovo->DefinirDividido(true);
        this->btnNovo->DefinirMenuSuspenso(menu);
        return menu;
    }

    // Runs an action on the document shown: APergunta (none when empty) answered Yes; the action's button
    // disabled and the busy state on; AChamada sends it and answers the document as the server left it, which
    // is shown read-only with its badge and buttons, and the list's page is read again; then AConcluido (none
    // when empty). A refusal of the server (EHTTPErro) is a warning and the document stays as it was. Busy
    // state and buttons are restored whatever happened. A list that cannot be read again does not undo what
    // the server did: its failure is a warning after the success.
    void ExecutarAcaoDocumento(TBotao *ABotao, const QString &APergunta,
                               const std::function<TRegistro(const TRegistro &)> &AChamada,
                               const QString &AConcluido)
    {
        ExecutarAcaoDocumento(ABotao, APergunta,
                              [&AChamada](const TRegistro &AAlvo, bool) { return AChamada(AAlvo); },
                              AConcluido, {});
    }
    // The same, with one refusal the user may overrule (AConfirmacao): the busy state goes off for the
    // question; No ends the action with nothing changed; Yes sends the call again with AConfirmado set, and
    // that second answer is taken as any other, the same refusal included. With ARelerNaRecusa a refusal
    // first reads the document again and shows it (another user may have changed it, or what blocks the
    // action may have moved), so the warning is read beside the document as the server holds it now; when
    // that read fails too, the page keeps what it showed.
    void ExecutarAcaoDocumento(TBotao *ABotao, const QString &APergunta,
                               const std::function<TRegistro(const TRegistro &, bool AConfirmado)> &AChamada,
                               const QString &AConcluido, const TConfirmacaoServidor &AConfirmacao,
                               bool ARelerNaRecusa = false)
    {
        const TRegistro *mostrado = this->RegistroMostrado();
        if (!mostrado || this->Processando())
            return;
        if (!APergunta.isEmpty() && !Confirmar(this, APergunta))
            return;
        const TRegistro alvo = *mostrado;
        if (ABotao)
            ABotao->setEnabled(false);
        QString falhaLista;
        try {
            std::optional<TRegistro> resultado;
            bool confirmado = false;
            while (!resultado) {
                try {
                    const typename TBase::TProcessamento processamento(*this);
                    resultado = AChamada(alvo, confirmado);
                } catch (const EHTTPErro &E) {
                    if (confirmado || AConfirmacao.CodigoErro.isEmpty() ||
                        E.CodigoErro() != AConfirmacao.CodigoErro)
                        throw;
                    if (!Confirmar(this, E.Message() + QStringLiteral("\r\n\r\n") + AConfirmacao.Pergunta)) {
                        AposAcao();
                        return;
                    }
                    confirmado = true;
                }
            }
            const typename TBase::TProcessamento processamento(*this);
            this->MostrarRegistroAtual(*resultado);
            this->DefinirSomenteLeitura(true);
            try {
                this->PesquisarPagina();
            } catch (const Exception &E) {
                falhaLista = E.Message();
            }
        } catch (const EHTTPErro &E) {
            if (ARelerNaRecusa)
                RelerAposRecusa(alvo.Id);
            AposAcao();
            MostrarAviso(this, E.Message());
            return;
        } catch (...) {
            AposAcao();
            throw;
        }
        AposAcao();
        if (!AConcluido.isEmpty())
            MostrarInformacao(this, AConcluido);
        if (!falhaLista.isEmpty())
            MostrarAviso(this, falhaLista);
    }

    // A document the server made (a sale from a quote or an order, an entry from an invoice's XML): ACriar,
    // under the busy state, answers it; the list's page is read again, the new document is read by its id
    // and shown read-only, and AConcluido, when given, says what to tell (an information). A failure of
    // ACriar goes to the caller (the program's error handling). Once it answered, the document exists: a list
    // that cannot be read again, or the document itself, follows the information as a warning, never as a
    // failure that invites making the document twice.
    void AbrirDocumentoCriado(const std::function<TRegistro()> &ACriar,
                              const std::function<QString()> &AConcluido = {})
    {
        if (this->Processando())
            return;
        qint64 id = 0;
        QString criado;
        {
            const typename TBase::TProcessamento processamento(*this);
            const TRegistro registro = ACriar();
            id = registro.Id;
            // An answer without the number (an import answers the id) names no number.
            if (!FTextosDocumento.Identificacao.isEmpty() && registro.Numero > 0)
                criado = Formatar(FTextosDocumento.Identificacao, registro.Numero);
        }
        QString falha;
        try {
            const typename TBase::TProcessamento processamento(*this);
            this->PesquisarPagina();
        } catch (const Exception &E) {
            falha = E.Message();
        }
        try {
            TRegistro registro;
            {
                const typename TBase::TProcessamento processamento(*this);
                registro = this->ObterRegistro(id);
            }
            this->MostrarRegistroAtual(registro);
            this->MudarEstado(ecVisualizando);
        } catch (const Exception &E) {
            if (falha.isEmpty())
                falha = E.Message();
        }
        if (AConcluido)
            if (const QString concluido = AConcluido(); !concluido.isEmpty())
                MostrarInformacao(this, concluido);
        // Whatever failed after it, the document exists: the warning says so first, or the person would make
        // it again.
        if (!falha.isEmpty())
            MostrarAviso(this, (criado.isEmpty() ? QStringLiteral("O documento foi criado")
                                                 : QStringLiteral("O documento ") + criado +
                                                       QStringLiteral(" foi criado")) +
                                   QStringLiteral(", mas a tela não pôde ser atualizada.\n\n") + falha);
    }

    // A new document the server answered whole, made from the one shown (a duplicate): ACriar, under the
    // busy state, answers it; it is shown and, when the user may change documents, opened for editing; then
    // the list's page is read again. A failure of ACriar goes to the caller and leaves the page as it was; a
    // list that cannot be read again is a warning, the new document stays.
    void AbrirDocumentoRespondidoEmEdicao(const std::function<TRegistro()> &ACriar)
    {
        if (this->Processando())
            return;
        TRegistro registro;
        {
            const typename TBase::TProcessamento processamento(*this);
            registro = ACriar();
        }
        this->MostrarRegistroAtual(registro);
        this->MudarEstado(ecVisualizando);
        // Editar's own way in, rights and refusals included; without the alter right it stays shown.
        if (this->PodeAlterar())
            this->btnEditarClick();
        try {
            const typename TBase::TProcessamento processamento(*this);
            this->PesquisarPagina();
        } catch (const Exception &E) {
            MostrarAviso(this, E.Message());
        }
    }

    // The version of the document AId as the user saw it: the one shown, else the list's row.
    qint64 VersaoDoAlvo(qint64 AId) const
    {
        if (const TRegistro *mostrado = this->RegistroMostrado(); mostrado && mostrado->Id == AId)
            return mostrado->Versao;
        const TLinha *linha = this->RegistroSelecionado();
        return linha && linha->Id == AId ? linha->Versao : 0;
    }

    // The kit's hooks, answered from the situation table.
    bool PermiteEditar(const TRegistro &ARegistro) const override
    {
        return ARegistro.Id > 0 && Situacao(ARegistro).Editavel;
    }
    bool PermiteExcluir(const TRegistro &ARegistro) const override
    {
        return ARegistro.Id > 0 && Situacao(ARegistro).Excluivel;
    }
    bool PermiteEditarLinha(const TLinha &ALinha) const override { return Situacao(ALinha).Editavel; }
    bool PermiteExcluirLinha(const TLinha &ALinha) const override { return Situacao(ALinha).Excluivel; }
    QString MotivoRecusaExclusao(const TRegistro &ARegistro) const override
    {
        return Situacao(ARegistro).Excluivel ? QString() : FTextosDocumento.NaoExclui;
    }
    QString MotivoRecusaExclusaoLinha(const TLinha &ALinha) const override
    {
        return Situacao(ALinha).Excluivel ? QString() : FTextosDocumento.NaoExclui;
    }
    void RecusarEdicao() override
    {
        if (!FTextosDocumento.SomenteConsulta.isEmpty())
            MostrarInformacao(this, FTextosDocumento.SomenteConsulta);
    }
    QString NomeParaExclusao(const TRegistro &ARegistro) const override
    {
        return QString::number(ARegistro.Numero);
    }
    QString NomeParaExclusaoLinha(const TLinha &ALinha) const override
    {
        return QString::number(ALinha.Numero);
    }
    // A document is named by its number (NomeParaExclusao), which the question takes as "%d".
    QString PerguntaExclusao(qint64 AId, const QString &ANome) const override
    {
        if (FTextosDocumento.PerguntaExclusao.isEmpty())
            return TBase::PerguntaExclusao(AId, ANome);
        return Formatar(FTextosDocumento.PerguntaExclusao, ANome.toLongLong());
    }
    // A document is described by its identification and number ("Venda nº 12").
    QString DescricaoRegistro(const TRegistro &ARegistro) const override
    {
        return Formatar(FTextosDocumento.Identificacao, ARegistro.Numero);
    }
    QString IdentificacaoDoRegistro() const override
    {
        const auto &atual = this->RegistroAtual();
        if (FTextosDocumento.Identificacao.isEmpty() || !atual)
            return TBase::IdentificacaoDoRegistro();
        return Formatar(FTextosDocumento.Identificacao, atual->Numero);
    }
    void AposMostrarRegistro(const TRegistro &ARegistro) override
    {
        TBase::AposMostrarRegistro(ARegistro);
        if (ARegistro.Id <= 0) {
            this->LimparSituacao();
            return;
        }
        const TSituacaoDocumento &situacao = Situacao(ARegistro);
        this->DefinirSituacao(situacao.Texto, situacao.Tom, situacao.Dica);
        // The main button follows the document also when the page's state stays (an action's answer).
        this->AplicarVisualRodape();
    }
    // The footer, then what follows it on the actions: each hint by the right held, each drop-down entry
    // listed and enabled as declared.
    void AtualizarAcoes() override
    {
        TBase::AtualizarAcoes();
        for (const TAcaoDeclarada &declarada : std::as_const(FAcoes)) {
            const TAcaoDocumento &acao = declarada.Acao;
            if (acao.Estado) {
                const TEstadoAcaoDocumento estado = acao.Estado();
                if (!estado.Legenda.isEmpty())
                    declarada.Botao->setText(estado.Legenda);
                declarada.Botao->setToolTip(estado.Dica);
                continue;
            }
            const bool semDireito = !acao.Direito.isEmpty() && !this->DireitoConcedidoPagina(acao.Direito);
            declarada.Botao->setToolTip(semDireito && !acao.DicaSemDireito.isEmpty() ? acao.DicaSemDireito
                                                                                     : acao.Dica);
        }
        for (const TMenuDeclarado &menu : std::as_const(FMenus)) {
            const QList<QAction *> acoes = menu.Menu->actions();
            for (qsizetype indice = 0; indice < acoes.size() && indice < menu.Entradas.size(); ++indice) {
                const TEntradaMenuDocumento &entrada = menu.Entradas.at(indice);
                acoes.at(indice)->setVisible(!entrada.Visivel || entrada.Visivel());
                acoes.at(indice)->setEnabled(
                    entrada.Executar &&
                    (entrada.Direito.isEmpty() || this->DireitoConcedidoPagina(entrada.Direito)));
            }
        }
    }

    // While a document is shown, the first of its actions shown and enabled leads; Salvar while editing.
    TBotao *BotaoPrincipalRodape() const override
    {
        if (this->EstadoCrud() == ecVisualizando)
            for (int indice = 0; indice < FAcoes.size(); ++indice)
                if (AcaoVisivel(indice) && AcaoHabilitada(indice))
                    return FAcoes.at(indice).Botao;
        return TBase::BotaoPrincipalRodape();
    }
    QList<TBotao *> BotoesPerigoRodape() const override
    {
        QList<TBotao *> botoes = TBase::BotoesPerigoRodape();
        for (const TAcaoDeclarada &declarada : FAcoes)
            if (declarada.Acao.Perigo)
                botoes.append(declarada.Botao);
        return botoes;
    }

private:
    struct TAcaoDeclarada
    {
        TAcaoDocumento Acao;
        TBotao *Botao = nullptr;
    };
    struct TMenuDeclarado
    {
        QMenu *Menu = nullptr;
        QList<TEntradaMenuDocumento> Entradas;
    };

    template<class T>
    const TSituacaoDocumento &Situacao(const T &ADocumento) const
    {
        return FSituacoes.DoCodigo(CodigoSituacaoDocumento(ADocumento.Situacao));
    }
    static bool Contem(const QStringList &ACodigos, const QString &ACodigo)
    {
        for (const QString &codigo : ACodigos)
            if (MesmoTextoASCII(codigo, ACodigo))
                return true;
        return false;
    }
    bool AcaoVisivel(int AIndice) const
    {
        const TAcaoDocumento &acao = FAcoes.at(AIndice).Acao;
        const TRegistro *mostrado = this->RegistroMostrado();
        if (!mostrado)
            return false;
        if (acao.Estado)
            return acao.Estado().Visivel;
        return Contem(acao.VisivelEm, CodigoSituacaoDocumento(mostrado->Situacao));
    }
    bool AcaoHabilitada(int AIndice) const
    {
        const TAcaoDocumento &acao = FAcoes.at(AIndice).Acao;
        const TRegistro *mostrado = this->RegistroMostrado();
        if (!mostrado || !this->SomenteLeitura())
            return false;
        if (acao.Estado) {
            const TEstadoAcaoDocumento estado = acao.Estado();
            return estado.Visivel && estado.Habilitada;
        }
        return Contem(acao.HabilitadaEm, CodigoSituacaoDocumento(mostrado->Situacao)) &&
               (acao.Direito.isEmpty() || this->DireitoConcedidoPagina(acao.Direito));
    }
    void RelerAposRecusa(qint64 AId)
    {
        try {
            const typename TBase::TProcessamento processamento(*this);
            const TRegistro atual = this->ObterRegistro(AId);
            this->MostrarRegistroAtual(atual);
            this->DefinirSomenteLeitura(true);
        } catch (const Exception &) {
            // The refusal is what the person must read; the document shown stays as it was.
        }
    }
    void AposAcao()
    {
        this->AtualizarAcoesRodape();
        this->AplicarVisualRodape();
    }

    TSituacoesDocumento FSituacoes;
    TTextosDocumento FTextosDocumento;
    QList<TAcaoDeclarada> FAcoes;
    QList<TMenuDeclarado> FMenus;
};
