#pragma once

#include "framework/base/excecoes.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/coluna_cadastro.h"
#include "framework/ui/form_base_crud.h"
#include "framework/ui/grade.h"
#include "framework/ui/secao_edicao.h"

#include <QList>
#include <QString>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class TCampoLista;
class TCampoTexto;
class TCampoTextoLongo;
class TForma;
class TPainelSuperficie;
class TSecaoLinhas;

// The words in which a register speaks of its records.
struct TTextosCadastro
{
    QString TituloSingular = QStringLiteral("Registro");
    QString NovoRegistro = QStringLiteral("Novo registro");
    QString SelecioneRegistro = QStringLiteral("Selecione um registro.");
    // Opening with no row; empty: SelecioneRegistro.
    QString SelecioneParaAbrir;
    // The delete question; "%s" takes the record's name.
    QString ConfirmarExclusao = QStringLiteral("Deseja realmente excluir \"%s\"?");
    // Empty: the list after a deletion says it on its own.
    QString Excluido = QStringLiteral("Registro excluído com sucesso.");
    QString NaoEmEdicao = QStringLiteral("O cadastro não está em edição.");
    // The write answered but the screen could not show the stored record; the cause follows it.
    QString SalvoSemAtualizarTela =
        QStringLiteral("O registro foi salvo, mas a tela não pôde ser atualizada.");
    // The status line after a search: "%d" takes the number of records; none found has its own words.
    QString Carregados;
    // Instead of Carregados, for paged lists: the number of records, then the page ("%d ... na página %d.").
    QString CarregadosNaPagina;
    QString NenhumEncontrado;
    // The query summary while no row is selected.
    QString NenhumSelecionado = QStringLiteral("Nenhum registro selecionado");
    // The query summary's start before the selected row's description ("Selecionada: " for a feminine noun).
    QString Selecionado = QStringLiteral("Selecionado: ");
    // The records in the count over the list ("%d pedidos nesta página"); empty: the page's title in lower
    // case, which fits a title that is only the noun ("Vendas") and no other ("Carteira de Pedidos").
    QString NomeRegistros;
};

// The filters most registers share: a search text, the situation ("Todas", "Ativas", "Inativas") and the
// status line under them.
struct TFiltrosCadastro
{
    QLabel *lblPesquisa = nullptr;
    TCampoTexto *edtPesquisa = nullptr;
    QLabel *lblSituacao = nullptr;
    TCampoLista *cmbSituacao = nullptr;
    QLabel *lblStatusConsulta = nullptr;
};

// A read-only history AMemo in ASecao's body: the body (and its card) grow, never below their design, to show
// every line the memo holds at its width, as the text or the width changes; a record viewed neither scrolls
// nor hints what its box cuts.
void AcompanharLinhasDoHistorico(TCampoTextoLongo *AMemo, const TSecaoEdicao &ASecao);

// What every register page repeats beyond the CRUD base: the edit sections and their centring, the result
// grid laid out from a column table, the record shown, the selection summary, the identification, the
// footer's look and the delete flow. A page supplies its fields, its columns and its client through
// TfrmCadastro<T> below; this class holds the part that does not depend on the record type.
class TfrmBaseCadastro : public TfrmBaseCrud
{
    Q_OBJECT

public:
    explicit TfrmBaseCadastro(QWidget *AOwner = nullptr);
    ~TfrmBaseCadastro() override;

    qint64 IdAtual() const { return FIdAtual; }
    const QString &TituloSingular() const { return FTextos.TituloSingular; }
    const TTextosCadastro &Textos() const { return FTextos; }
    // The shared filters, when the page built them.
    const TFiltrosCadastro &Filtros() const { return FFiltros; }

protected:
    void AoCriar() override;
    void AoFicarPronto() override;
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;
    void AtualizarAcoes() override;
    void AposMudarEstado() override;
    void AplicarSomenteLeitura(bool ASomenteLeitura) override;
    void ConfigurarGrade() override;

    // Builds a section at the bottom of the edit area: "pnl" + AName, its header "pnl" + AName + "Cabecalho"
    // with the title "lbl" + AName + "Titulo", the line "shp" + AName + "Linha" and the body "pnl" + AName +
    // "Conteudo", AAlturaConteudo high and laid out at ALarguraDesenho. Called from CriarControles.
    TSecaoEdicao CriarSecaoEdicao(const QString &ANome, const QString &ATitulo, int AAlturaConteudo,
                                  int ALarguraDesenho = 848);
    const QList<TSecaoEdicao> &Secoes() const { return FSecoes; }
    // Builds the shared filters in the filter panel (called from CriarControles): the search text under
    // ARotuloPesquisa (AMaximoPesquisa characters at most, 0 for no limit), the situation list with "Todas"
    // selected and the status line reading ATextoStatus until a search answers. Without ASituacao the search
    // text takes the whole row and there is no situation list.
    // AItensSituacao replaces the list's items (a document's "Todas", "Pendentes", "Finalizados"); the page
    // reads the choice with IndiceSituacaoConsulta.
    const TFiltrosCadastro &CriarFiltrosCadastro(const QString &ARotuloPesquisa, const QString &ATextoStatus,
                                                 int AMaximoPesquisa = 0, bool ASituacao = true,
                                                 const QStringList &AItensSituacao = {});
    // The situation list's selected item (0 without the list).
    int IndiceSituacaoConsulta() const;
    // A grey help text named AName under the editors, wrapped to its width.
    QLabel *CriarTextoAjuda(QWidget *APai, const char *ANome, const QString &ATexto);
    // A document's lines at the page's whole width (EstenderSecaoALarguraDaPagina): the section "SecaoItens"
    // titled ATitulo, AAltura high, holding the lines section "Itens" over AColunas (AColunaPrincipal takes
    // the spare width; the buttons hinted ADicas, none when empty), its grid filling the body above the grey
    // help text ANomeAjuda showing AAjuda, AAlturaAjuda high at the foot (24 a line). Called from
    // CriarControles; the page binds the lines and may place the grid itself.
    struct TSecaoItensDocumento
    {
        TSecaoEdicao Secao;
        TSecaoLinhas *Linhas = nullptr;
        QLabel *Ajuda = nullptr;
    };
    TSecaoItensDocumento CriarSecaoItensDocumento(const QString &ATitulo, int AAltura,
                                                  const QList<TColunaGradeCadastro> &AColunas,
                                                  int AColunaPrincipal, const QStringList &ADicas,
                                                  const char *ANomeAjuda, const QString &AAjuda = QString(),
                                                  int AAlturaAjuda = 24);
    // A document's history: the section's whole body one read-only memo "memAuditoria", never focused; the
    // section grows (never below its design) to show every line the memo holds.
    TCampoTextoLongo *CriarMemoAuditoria(const TSecaoEdicao &ASecao);
    // A document's observation: the section's whole body one memo "memObservacao" of at most ALimite
    // characters typed, Tab leaving it.
    TCampoTextoLongo *CriarMemoObservacao(const TSecaoEdicao &ASecao, int ALimite);
    QString TextoPesquisa() const;
    // The list asks the API for active records only with "Ativas"; "Inativas" asks for all of them and keeps
    // the inactive ones (see ManterSituacao).
    bool SomenteAtivosNaConsulta() const;
    bool SomenteInativosNaConsulta() const;
    // The status line for AQuantidade records found, in the register's words.
    void AtualizarStatusConsulta(int AQuantidade);
    // The widest the sections grow; they are centred in the edit area with at least 16 pixels each side.
    void DefinirLarguraMaximaSecoes(int ALargura);
    // ASecao spans the edit area's whole width (16 pixels each side) whatever the widest the others grow,
    // its controls following that width on a ruler: a lines grid whose columns the design strip cannot hold.
    // Called from CriarControles, once the section's controls are placed at its design width.
    void EstenderSecaoALarguraDaPagina(const TSecaoEdicao &ASecao);
    void CentralizarSecoes();

    // Set from the page's constructor (the grid is laid out during creation); AColunaPrincipal takes the
    // spare width.
    void DefinirColunasGrade(const QList<TColunaGradeCadastro> &AColunas, int AColunaPrincipal);
    const QList<TColunaGradeCadastro> &ColunasGrade() const { return FColunas; }
    void DefinirTextos(const TTextosCadastro &ATextos);
    // The field that takes the focus when a record is opened for editing or a new one begins.
    void DefinirCampoInicial(QWidget *ACampo) { FCampoInicial = ACampo; }
    void FocarCampoInicial();

    // The selection step: the inherited actions, then, once the page is ready and while the list shows, the
    // summary for ALinha, with Editar and Excluir disabled when it is no record.
    void SelecionarLinha(int ALinha);
    bool LinhaValida(int ALinha) const { return ALinha >= 0 && ALinha < QuantidadeRegistros(); }
    void AtualizarIdentificacao();
    // "<singular> nº <id>" for the record shown.
    virtual QString IdentificacaoDoRegistro() const;
    // "Selecionado: " and the row's description.
    virtual QString TextoSelecao(int ALinha) const;
    // The footer's main button for the page's state: Salvar while editing, else none. A page whose own
    // actions lead while a record is shown answers one of them.
    virtual TBotao *BotaoPrincipalRodape() const;
    // The footer's buttons in the danger look: Excluir, and a page's own that undo something (Estornar).
    virtual QList<TBotao *> BotoesPerigoRodape() const;
    // The footer's look for the state and the record shown: the main button, Excluir the danger one.
    void AplicarVisualRodape();
    // The delete question for the record AId named ANome (blank: "Código <id>").
    virtual QString PerguntaExclusao(qint64 AId, const QString &ANome) const;

    // Whether the record Editar and Excluir would act on (the one shown while viewing, else the grid's
    // current row) may be changed or deleted; the buttons follow it and F4 leaves such a record as it is.
    virtual bool AlvoPermiteEditar() const { return true; }
    virtual bool AlvoPermiteExcluir() const { return true; }
    bool EdicaoPermitida() const override { return AlvoPermiteEditar(); }

    // The record list, as the typed part keeps it.
    virtual int QuantidadeRegistros() const = 0;
    virtual qint64 IdDaLinha(int ALinha) const = 0;
    virtual QString DescricaoDaLinha(int ALinha) const = 0;
    virtual bool MarcacaoDaCelula(int AColuna, int ALinha) const = 0;
    // The page empties its editors (a new record, and once at creation).
    virtual void LimparEditores() = 0;

    // The id the next step works on: the record shown while viewing, else the grid's current row (none:
    // EInvalidOpException with the register's "select" text, its "select to open" one when AAbrir).
    qint64 IdAlvo(bool AAbrir = false) const;
    // Asks and deletes: AMotivoRecusa not empty is a warning and nothing more; a blank name becomes "Código
    // <id>"; on Yes ADelete runs under the busy state, then the list is searched again and the register's
    // "deleted" text shown.
    void ExcluirComConfirmacao(qint64 AId, const QString &ANome, const QString &AMotivoRecusa,
                               const std::function<void()> &AExcluir);

    qint64 FIdAtual = 0;

private:
    void ConfigurarCelula(int AColuna, int ALinha, TGradeCelulaVisual &AVisual) const;
    // The main column, the right-aligned and the centred ones, from the column table.
    void AjustarGrade();
    void CriarFiltroSituacao(TPainelSuperficie *APainel, const QStringList &AItens);

    QList<TSecaoEdicao> FSecoes;
    QList<TColunaGradeCadastro> FColunas;
    int FColunaPrincipal = 1;
    int FLarguraMaximaSecoes = 880;
    QList<const QWidget *> FSecoesLargas;
    TTextosCadastro FTextos;
    QWidget *FCampoInicial = nullptr;
    TFiltrosCadastro FFiltros;
};

// A grid column of a register page: its look and where its value comes from in the record.
template<class T>
struct TColunaCadastro
{
    TColunaGradeCadastro Grade;
    std::function<QString(const T &)> Texto;
    std::function<bool(const T &)> Marcacao; // SimNao and Selo
    // An editable cell (Grade.Edicao): how its editor reads the child's value and how a committed value goes
    // back into the child. A text reads through Texto and a check box through Marcacao.
    std::function<TNumeroDecimal(const T &)> LerNumero = {};
    std::function<void(T &, const TNumeroDecimal &)> GravarNumero = {};
    std::function<void(T &, const QString &)> GravarTexto = {};
    std::function<void(T &, bool)> GravarMarcacao = {};

    // The same column with its text aligned as AAlinhamento says (Qt::AlignRight for numeric codes).
    TColunaCadastro Alinhada(Qt::AlignmentFlag AAlinhamento) const
    {
        TColunaCadastro coluna = *this;
        coluna.Grade.Alinhamento = AAlinhamento;
        return coluna;
    }

    // The same column holding a name a row is read by (a seller beside the client, a presentation beside
    // the product): with the main column it reads whole before the other columns get more than their titles.
    TColunaCadastro ComoNome() const
    {
        TColunaCadastro coluna = *this;
        coluna.Grade.Nome = true;
        return coluna;
    }
    // The same column showing a value of bounded form as text (a date, a document number, a code, a
    // CPF/CNPJ): never cut.
    TColunaCadastro ComoValor() const
    {
        TColunaCadastro coluna = *this;
        coluna.Grade.Valor = true;
        return coluna;
    }
    static TColunaCadastro Codigo(const QString &ATitulo, int ALargura)
    {
        return {{ATitulo, ALargura, TTipoColunaCadastro::Codigo},
                [](const T &ARegistro) { return QString::number(ARegistro.Id); },
                {}};
    }
    static TColunaCadastro TextoDe(const QString &ATitulo, int ALargura, QString T::*AMembro)
    {
        return {{ATitulo, ALargura, TTipoColunaCadastro::Texto},
                [AMembro](const T &ARegistro) { return ARegistro.*AMembro; },
                {}};
    }
    static TColunaCadastro SimNaoDe(const QString &ATitulo, int ALargura, bool T::*AMembro,
                                    TTipoColunaCadastro ATipo = TTipoColunaCadastro::SimNao)
    {
        return {{ATitulo, ALargura, ATipo},
                [AMembro](const T &ARegistro) {
                    return ARegistro.*AMembro ? QStringLiteral("Sim") : QStringLiteral("Não");
                },
                [AMembro](const T &ARegistro) { return ARegistro.*AMembro; }};
    }
    static TColunaCadastro SeloDe(const QString &ATitulo, int ALargura, bool T::*AMembro)
    {
        return SimNaoDe(ATitulo, ALargura, AMembro, TTipoColunaCadastro::Selo);
    }
    // A badge with its own text, in the palette entries given while AMarcacao holds.
    static TColunaCadastro Selo(const QString &ATitulo, int ALargura,
                                std::function<QString(const T &)> ATexto,
                                std::function<bool(const T &)> AMarcacao, int APaletaTexto = 13,
                                int APaletaSelo = 14)
    {
        return {{ATitulo, ALargura, TTipoColunaCadastro::Selo, APaletaTexto, APaletaSelo},
                std::move(ATexto),
                std::move(AMarcacao)};
    }
    // A badge whose text and tone come from the code ACodigo answers (a document's situation); an unknown
    // code shows itself, muted.
    static TColunaCadastro SeloPorCodigo(const QString &ATitulo, int ALargura,
                                         std::function<QString(const T &)> ACodigo, QList<TSeloCodigo> ASelos)
    {
        TColunaCadastro coluna{{ATitulo, ALargura, TTipoColunaCadastro::SeloCodigo}, {}, {}};
        coluna.Grade.Selos = ASelos;
        coluna.Texto = [ACodigo = std::move(ACodigo), ASelos = std::move(ASelos)](const T &ARegistro) {
            return TextoSeloCodigo(ASelos, ACodigo(ARegistro));
        };
        return coluna;
    }
    // An instant in local time, "dd/MM/yyyy HH:mm".
    static TColunaCadastro DataHoraDe(const QString &ATitulo, int ALargura,
                                      std::function<QDateTime(const T &)> AInstante)
    {
        return TColunaCadastro{{ATitulo, ALargura, TTipoColunaCadastro::Texto},
                               [AInstante = std::move(AInstante)](const T &ARegistro) {
                                   return FormatarDataHoraLocal(AInstante(ARegistro));
                               },
                               {}}
            .ComoValor();
    }
    // A right-aligned text the page formats itself (a quantity with its unit, a number of days).
    static TColunaCadastro ADireita(const QString &ATitulo, int ALargura,
                                    std::function<QString(const T &)> ATexto)
    {
        return TColunaCadastro{{ATitulo, ALargura, TTipoColunaCadastro::Texto}, std::move(ATexto), {}}
            .Alinhada(Qt::AlignRight);
    }
    // A decimal with at least ACasas decimals and thousands separators, right-aligned.
    static TColunaCadastro DecimalDe(const QString &ATitulo, int ALargura,
                                     std::function<TNumeroDecimal(const T &)> AValor, int ACasas)
    {
        return ADireita(ATitulo, ALargura, [AValor = std::move(AValor), ACasas](const T &ARegistro) {
            return TextoDecimalComMilhares(AValor(ARegistro), ACasas);
        });
    }
    // The editable cells of a lines grid, over a member of the child: a typed number (shown like DecimalDe),
    // a text, a check box ("Sim"/"Não").
    static TColunaCadastro NumeroEditavel(const QString &ATitulo, int ALargura, TNumeroDecimal T::*AMembro,
                                          int ACasas)
    {
        TColunaCadastro coluna = DecimalDe(
            ATitulo, ALargura, [AMembro](const T &ARegistro) { return ARegistro.*AMembro; }, ACasas);
        coluna.Grade.Edicao = TTipoEdicaoCelula::Numero;
        coluna.Grade.CasasEdicao = ACasas;
        coluna.LerNumero = [AMembro](const T &ARegistro) { return ARegistro.*AMembro; };
        coluna.GravarNumero = [AMembro](T &ARegistro, const TNumeroDecimal &AValor) {
            ARegistro.*AMembro = AValor;
        };
        return coluna;
    }
    static TColunaCadastro TextoEditavel(const QString &ATitulo, int ALargura, QString T::*AMembro)
    {
        TColunaCadastro coluna = TextoDe(ATitulo, ALargura, AMembro);
        coluna.Grade.Edicao = TTipoEdicaoCelula::Texto;
        coluna.GravarTexto = [AMembro](T &ARegistro, const QString &AValor) { ARegistro.*AMembro = AValor; };
        return coluna;
    }
    static TColunaCadastro MarcacaoEditavel(const QString &ATitulo, int ALargura, bool T::*AMembro)
    {
        TColunaCadastro coluna = SimNaoDe(ATitulo, ALargura, AMembro);
        coluna.Grade.Edicao = TTipoEdicaoCelula::Marcacao;
        coluna.GravarMarcacao = [AMembro](T &ARegistro, bool AValor) { ARegistro.*AMembro = AValor; };
        return coluna;
    }
};

// The grid's part of a column table (a lines grid is laid out from it).
template<class T>
QList<TColunaGradeCadastro> GradeDasColunas(const QList<TColunaCadastro<T>> &AColunas)
{
    QList<TColunaGradeCadastro> grade;
    for (const TColunaCadastro<T> &coluna : AColunas)
        grade.append(coluna.Grade);
    return grade;
}

// What a register page says of its records: their description, the name and refusal of a deletion and
// whether one may be changed or deleted at all (a record the system maintains may not).
template<class TRegistro>
class TGanchosRegistroCadastro
{
public:
    virtual ~TGanchosRegistroCadastro() = default;

protected:
    virtual QString DescricaoRegistro(const TRegistro &ARegistro) const = 0;
    // The name the delete confirmation shows (blank: "Código <id>").
    virtual QString NomeParaExclusao(const TRegistro &ARegistro) const
    {
        return DescricaoRegistro(ARegistro);
    }
    // A reason to refuse a deletion before any request (a default record, one in use); empty allows it.
    virtual QString MotivoRecusaExclusao(const TRegistro &ARegistro) const
    {
        Q_UNUSED(ARegistro);
        return QString();
    }
    virtual bool PermiteEditar(const TRegistro &ARegistro) const
    {
        Q_UNUSED(ARegistro);
        return true;
    }
    virtual bool PermiteExcluir(const TRegistro &ARegistro) const
    {
        Q_UNUSED(ARegistro);
        return true;
    }
};

// The same questions asked of a list row while the list shows. A page whose rows are not its records (a
// document's row is a summary of it) answers them for the row; its description is required.
template<class TRegistro, class TLinha>
class TGanchosLinhaCadastro : public TGanchosRegistroCadastro<TRegistro>
{
protected:
    virtual QString DescricaoLinha(const TLinha &ALinha) const = 0;
    virtual QString NomeParaExclusaoLinha(const TLinha &ALinha) const { return DescricaoLinha(ALinha); }
    virtual QString MotivoRecusaExclusaoLinha(const TLinha &ALinha) const
    {
        Q_UNUSED(ALinha);
        return QString();
    }
    virtual bool PermiteEditarLinha(const TLinha &ALinha) const
    {
        Q_UNUSED(ALinha);
        return true;
    }
    virtual bool PermiteExcluirLinha(const TLinha &ALinha) const
    {
        Q_UNUSED(ALinha);
        return true;
    }
};

// A page whose rows are its records answers for a row as for the record.
template<class T>
class TGanchosLinhaCadastro<T, T> : public TGanchosRegistroCadastro<T>
{
protected:
    QString DescricaoLinha(const T &ALinha) const { return this->DescricaoRegistro(ALinha); }
    QString NomeParaExclusaoLinha(const T &ALinha) const { return this->NomeParaExclusao(ALinha); }
    QString MotivoRecusaExclusaoLinha(const T &ALinha) const { return this->MotivoRecusaExclusao(ALinha); }
    bool PermiteEditarLinha(const T &ALinha) const { return this->PermiteEditar(ALinha); }
    bool PermiteExcluirLinha(const T &ALinha) const { return this->PermiteExcluir(ALinha); }
};

// A register page over records of type TRegistro whose list shows rows of type TLinha (the record itself
// unless the page says otherwise). Both carry their id in a member Id (64 bits at most). The grid holds the
// rows the last search answered, the edit card the record last read or saved. The page supplies the data work
// below and its editors; the base decides when each step runs and keeps the busy state around every remote
// step. Deleting and the Editar/Excluir buttons ask the record while one is shown, the row while the list
// shows.
template<class TRegistro, class TLinha = TRegistro>
class TfrmCadastro : public TfrmBaseCadastro, protected TGanchosLinhaCadastro<TRegistro, TLinha>
{
public:
    using TfrmBaseCadastro::TfrmBaseCadastro;

    // The rows the last search answered.
    const QList<TLinha> &Registros() const { return FRegistros; }
    // The grid's current row, or none.
    const TLinha *RegistroSelecionado() const
    {
        const int linha = grdResultados ? grdResultados->currentRow() : -1;
        return LinhaValida(linha) ? &FRegistros.at(linha) : nullptr;
    }
    // The record shown in the edit card, as last read or saved.
    const std::optional<TRegistro> &RegistroAtual() const { return FRegistroAtual; }
    // The version of the record shown, as last read (0 when none is shown: a new record).
    qint64 VersaoLida() const { return FRegistroAtual ? FRegistroAtual->Versao : 0; }

protected:
    // The page's data work.
    // One page of rows with the page's filters (PaginaAtual(), TamanhoPagina()); ATemProximaPagina is
    // the server's answer (false for registers listed whole).
    virtual QList<TLinha> ListarRegistros(bool &ATemProximaPagina) = 0;
    virtual TRegistro ObterRegistro(qint64 AId) = 0;
    // Sends the editors' values (a new record when AInclusao) and answers the record as saved.
    virtual TRegistro GravarRegistro(bool AInclusao) = 0;
    virtual void ExcluirRegistroRemoto(qint64 AId) = 0;
    // Puts a record in the editors.
    virtual void MostrarRegistro(const TRegistro &ARegistro) = 0;
    // A new record starts from the record type's own defaults.
    void LimparEditores() override { MostrarRegistro(TRegistro()); }
    // After a record was opened from the list (badges of its situation).
    virtual void AposCarregarRegistro(const TRegistro &ARegistro) { Q_UNUSED(ARegistro); }
    // After every record shown as the current one (opened, saved, reloaded, changed by an action).
    virtual void AposMostrarRegistro(const TRegistro &ARegistro) { Q_UNUSED(ARegistro); }

    // The record shown while viewing, else none.
    const TRegistro *RegistroMostrado() const
    {
        return FEstadoCrud == ecVisualizando && FRegistroAtual && FRegistroAtual->Id > 0 ? &*FRegistroAtual
                                                                                         : nullptr;
    }
    bool AlvoPermiteEditar() const override
    {
        if (const TRegistro *registro = RegistroMostrado())
            return this->PermiteEditar(*registro);
        const TLinha *linha = FEstadoCrud == ecNavegando ? RegistroSelecionado() : nullptr;
        return !linha || this->PermiteEditarLinha(*linha);
    }
    bool AlvoPermiteExcluir() const override
    {
        if (const TRegistro *registro = RegistroMostrado())
            return this->PermiteExcluir(*registro);
        const TLinha *linha = FEstadoCrud == ecNavegando ? RegistroSelecionado() : nullptr;
        return !linha || this->PermiteExcluirLinha(*linha);
    }

    void DefinirColunas(const QList<TColunaCadastro<TLinha>> &AColunas, int AColunaPrincipal)
    {
        FColunasCadastro = AColunas;
        DefinirColunasGrade(GradeDasColunas(AColunas), AColunaPrincipal);
    }

    // Shows a record in the edit card and keeps it as the current one; the footer follows it (an action
    // that depends on the record's situation), also when the page's state stays. The record is kept before
    // it is shown, so a failure while showing it (a list refilled from the server) never loses it.
    void MostrarRegistroAtual(const TRegistro &ARegistro)
    {
        FRegistroAtual = ARegistro;
        FIdAtual = ARegistro.Id;
        FEditoresDesatualizados = true;
        MostrarRegistro(ARegistro);
        FEditoresDesatualizados = false;
        AposMostrarRegistro(ARegistro);
        AtualizarIdentificacao();
        AtualizarAcoesRodape();
    }

    void PesquisarPagina() override
    {
        bool temProxima = false;
        // The record current is the one shown while one is (a document just acted on) or the one just saved
        // as the list is read again for it, else the list's row.
        const TLinha *selecionado = RegistroSelecionado();
        std::optional<qint64> idSelecionado =
            selecionado ? std::optional<qint64>(selecionado->Id) : std::nullopt;
        if ((FEstadoCrud == ecVisualizando || FRelendoAposGravar) && FIdAtual > 0)
            idSelecionado = FIdAtual;
        FRegistros = ListarRegistros(temProxima);
        PreencherGrade(idSelecionado);
        DefinirTemProximaPagina(temProxima);
        AtualizarStatusConsulta(static_cast<int>(FRegistros.size()));
    }

    // With "Inativas" selected, only the rows whose Ativo is false, in the API's order.
    QList<TLinha> ManterSituacao(QList<TLinha> ARegistros) const
    {
        if (SomenteInativosNaConsulta())
            ARegistros.removeIf([](const TLinha &ARegistro) { return ARegistro.Ativo; });
        return ARegistros;
    }

    void CarregarRegistro() override
    {
        const qint64 id = IdAlvo(true);
        TRegistro registro;
        {
            const TProcessamento processamento(*this);
            registro = ObterRegistro(id);
        }
        MostrarRegistroAtual(registro);
        TfrmBaseCadastro::CarregarRegistro();
        AposCarregarRegistro(registro);
    }

    void SalvarRegistro() override
    {
        TfrmBaseCadastro::SalvarRegistro();
        if (FEstadoCrud != ecIncluindo && FEstadoCrud != ecEditando)
            throw EInvalidOpException(Textos().NaoEmEdicao);
        const TRegistro gravado = GravarRegistro(FEstadoCrud == ecIncluindo);
        // From here the record is stored: whatever fails while it is shown, the page holds its id and
        // version and leaves "Novo", so a second Salvar can only change it, never create it again.
        try {
            MostrarRegistroAtual(gravado);
        } catch (const Exception &E) {
            const QString &texto = Textos().SalvoSemAtualizarTela;
            throw ERegistroGravadoTelaDesatualizada(
                E.Message().isEmpty() ? texto : texto + QStringLiteral("\n\n") + E.Message());
        }
    }

    // Editing starts from the stored record: when showing it failed, it is shown again first.
    void AntesDeEditar() override
    {
        if (FEditoresDesatualizados && FRegistroAtual) {
            const TProcessamento processamento(*this);
            MostrarRegistroAtual(*FRegistroAtual);
        }
    }

    void CancelarEdicao() override
    {
        if (FEstadoCrud == ecEditando && FIdAtual > 0) {
            const TProcessamento processamento(*this);
            MostrarRegistroAtual(ObterRegistro(FIdAtual));
        }
        TfrmBaseCadastro::CancelarEdicao();
    }

    void PrepararNovo() override
    {
        TfrmBaseCadastro::PrepararNovo();
        FIdAtual = 0;
        FRegistroAtual.reset();
        FEditoresDesatualizados = false;
        LimparEditores();
        DefinirSomenteLeitura(false);
        FocarCampoInicial();
    }

    void PrepararEdicao() override
    {
        TfrmBaseCadastro::PrepararEdicao();
        DefinirSomenteLeitura(false);
        FocarCampoInicial();
    }

    void ExcluirRegistro() override
    {
        const qint64 id = IdAlvo();
        const auto excluir = [this, id] {
            ExcluirRegistroRemoto(id);
            FRegistroAtual.reset();
        };
        const TRegistro *mostrado = RegistroMostrado();
        if (mostrado && mostrado->Id == id) {
            ExcluirComConfirmacao(id, this->NomeParaExclusao(*mostrado),
                                  this->MotivoRecusaExclusao(*mostrado), excluir);
            return;
        }
        const TLinha &linha = *RegistroSelecionado();
        ExcluirComConfirmacao(id, this->NomeParaExclusaoLinha(linha), this->MotivoRecusaExclusaoLinha(linha),
                              excluir);
    }

    int QuantidadeRegistros() const override { return static_cast<int>(FRegistros.size()); }
    qint64 IdDaLinha(int ALinha) const override { return FRegistros.at(ALinha).Id; }
    QString DescricaoDaLinha(int ALinha) const override
    {
        return this->DescricaoLinha(FRegistros.at(ALinha));
    }
    bool MarcacaoDaCelula(int AColuna, int ALinha) const override
    {
        const auto &marcacao = FColunasCadastro.at(AColuna).Marcacao;
        return marcacao && marcacao(FRegistros.at(ALinha));
    }

private:
    // One row per list row (one empty row for none). The record that was current stays current when the
    // list still holds it, wherever it moved; else the first row is.
    void PreencherGrade(std::optional<qint64> AIdSelecionado)
    {
        PreencherGradeTextos(grdResultados, static_cast<int>(FRegistros.size()),
                             static_cast<int>(FColunasCadastro.size()), [this](int ALinha, int AColuna) {
                                 return FColunasCadastro.at(AColuna).Texto(FRegistros.at(ALinha));
                             });
        int linha = 0;
        if (AIdSelecionado) {
            const auto achado =
                std::find_if(FRegistros.cbegin(), FRegistros.cend(),
                             [&](const TLinha &ALinha) { return ALinha.Id == *AIdSelecionado; });
            if (achado != FRegistros.cend())
                linha = static_cast<int>(achado - FRegistros.cbegin());
        }
        grdResultados->setCurrentCell(linha, 0);
        SelecionarLinha(linha);
    }

    QList<TColunaCadastro<TLinha>> FColunasCadastro;
    QList<TLinha> FRegistros;
    std::optional<TRegistro> FRegistroAtual;
    // The editors may not show FRegistroAtual: showing it failed part way.
    bool FEditoresDesatualizados = false;
};
